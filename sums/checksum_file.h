#pragma once

// A checksum file read line by line, each line numbered and parsed as the
// lines before it decide (GnuSpacing). The file is read in large blocks,
// never whole, so a list of any length takes bounded memory: a line longer
// than MaxChecksumLineLength is Improper. Shorter lines are read whatever
// their names' lengths, so that a name too long for the system is said so
// when it is opened, as coreutils says it. A list in sections
// (sums/list_sections.h) has each line read as its section's: the headers
// are Skipped, and so are lines under a header of an algorithm the list may
// not stand for.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "digest/algorithms.h"
#include "sums/checksum_line.h"
#include "sums/file_algorithms.h"
#include "sums/line_reader.h"
#include "sums/list_sections.h"

inline constexpr std::size_t MaxChecksumLineLength = std::size_t{1} << 20;

class ChecksumFileReader {
 public:
  // file stays the caller's to close. allowed: as ParseChecksumLine takes it
  // (AlgorithmsForChecksumFile tells it).
  // lineEnd: as LineReader takes it.
  ChecksumFileReader(std::FILE* file, const LineAlgorithms& allowed, char lineEnd = '\n');

  // The next line, or nothing at the end of the file or when it could not
  // be read (Error tells which).
  std::optional<ParsedLine> Next();

  // The number of the line Next returned last, counted from 1.
  int LineNumber() const { return number_; }
  // The errno of a failed read; 0 while none failed.
  int Error() const { return lines_.Error(); }
  // Whether an improperly formatted line held a NUL, as the lines of a list
  // written with -z do when read as lines that end in line feeds.
  bool ImproperHeldNul() const { return improperHeldNul_; }

 private:
  LineReader lines_;
  ListSections sections_;
  GnuSpacing spacing_ = GnuSpacing::Undecided;
  int number_ = 0;
  bool improperHeldNul_ = false;
  std::string text_;
};
