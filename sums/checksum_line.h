#pragma once

// One line of a checksum file, in the three forms tools write:
//   GNU   "hex  name" or "hex *name" (sha256sum, md5sum, rhash), and
//         "hex name" (BSD's md5 -r), as GnuSpacing tells
//   tag   "TAG (name) = hex", any spacing around the parts (BSD, --tag,
//         cksum, rhash --bsd)
//   prefixed "TAG_hex  name", a GNU line led by its tag (newer xxhsum's
//         XXH3 lines, "XXH3_...")
//   SFV   "name HEX" with CRC-32 values, ";" starting a comment
// Blanks before a GNU or tag line are skipped. A GNU or tag line that starts
// with a backslash holds its name escaped
// (sums/escaped_name.h). Writing lines is sums/line_format.h's.

#include <cstdint>
#include <string>
#include <string_view>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "sums/file_algorithms.h"

enum class ChecksumForm { Gnu, Tag, Prefixed, Sfv };

struct ChecksumLine {
  ChecksumForm Form = ChecksumForm::Gnu;
  // The algorithms whose value Hex may be: a tag names one; a GNU line's
  // value length may fit two (SHA-1 and RIPEMD-160, SHA-512 and WHIRLPOOL).
  AlgorithmSet Candidates;
  std::string Hex;   // in small letters as read; written as it stands
  std::string Name;  // as the file system spells it
  bool operator==(const ChecksumLine&) const = default;
};

// Where line's candidates may have values of many lengths, the length each
// must be computed to for line's value: added to settings. False, settings
// as they were, when settings already ask another length of one of them
// (two lines of one file under BLAKE2b-256 and BLAKE2b-512, say).
bool AskLengths(const ChecksumLine& line, EngineSettings& settings);

enum class LineKind { Checksum, Skipped, Improper };

// How a GNU line parts value and name: by two characters ("  " or " *"), or
// by the one space BSD's `md5 -r` writes. As coreutils reads a list, the
// first GNU line read decides for the others: after a one-space line,
// "hex  name" names " name".
enum class GnuSpacing : std::uint8_t { Undecided, TwoCharacters, OneSpace };

struct ParsedLine {
  LineKind Kind = LineKind::Improper;
  ChecksumLine Line;
  GnuSpacing Spacing = GnuSpacing::Undecided;  // a GNU line's; Undecided for the others

  // What a list's spacing is once this line is read.
  GnuSpacing Decides(GnuSpacing before) const {
    const bool gnu = Kind == LineKind::Checksum && Line.Form == ChecksumForm::Gnu;
    return before == GnuSpacing::Undecided && gnu ? Spacing : before;
  }
};

// Parses one line without its line feed; a carriage return before it is
// dropped. Blank lines and comments ("#", ";") are Skipped. A GNU or SFV line
// may stand for any algorithm of `allowed` whose value may have its length; a
// tag line must name one of them (and may name the length: "BLAKE2b-256"). The forms are tried in
// the order above, each by one function in the .cpp: a form read anew is a function more there.
// spacing: the list's, as far as its lines have decided it. Where a pasted
// value is read it is TwoCharacters: a value split by a space must not pass
// for a shorter value and a name.
ParsedLine ParseChecksumLine(std::string_view text, const LineAlgorithms& allowed = {},
                             GnuSpacing spacing = GnuSpacing::Undecided);
