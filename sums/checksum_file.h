#pragma once

// A checksum file read line by line, each line numbered and parsed. The
// file is read in large blocks, never whole, so a list of any length takes
// bounded memory; a line too long to be a checksum line is Improper. A list
// in sections (sums/list_sections.h) has each line read as its section's:
// the headers are Skipped, and so are lines under a header of an algorithm
// the list may not stand for.

#include <cstdio>
#include <optional>
#include <string>

#include "digest/algorithms.h"
#include "sums/checksum_line.h"
#include "sums/file_algorithms.h"
#include "sums/line_reader.h"
#include "sums/list_sections.h"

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

 private:
  LineReader lines_;
  ListSections sections_;
  int number_ = 0;
  std::string text_;
};
