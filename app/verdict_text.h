#pragma once

#include <QString>

#include "app/checksum_verdict.h"
#include "app/match_mark.h"
#include "job/hash_results.h"

// What the window says of a comparison, verdict first: the word that must
// never be cut ("不一致！"), then what it is about, in which only Source (a
// checksum file's name) may be shortened to fit; the whole, with the
// checksum file's path and every algorithm named, for the tip.
struct VerdictText {
  RowMark Mark = RowMark::None;  // the colours and sign it is shown in; None for a note
  QString Word;
  QString Before;
  QString Source;
  QString After;
  QString Tip;

  QString Whole() const { return Word + Before + Source + After; }
};

// A checksum file's verdict; the file named by its name.
VerdictText ChecksumVerdictText(const ChecksumVerdict& verdict, const HashResults& results);
// The verdict on values pasted from the clipboard.
VerdictText PastedVerdictText(const ChecksumVerdict& verdict, const HashResults& results);
// Said of a clipboard that holds no value.
VerdictText NoPastedValueText();
