#pragma once

#include <cstdio>
#include <string>

#include "job/hash_results.h"

// A file name made safe for one output line, the way checksum tools do it:
// a name holding a backslash, line feed or carriage return has them written
// as \\, \n and \r, and Escaped is set so the line can be marked with a
// leading backslash.
struct PrintableName {
  explicit PrintableName(const std::string& name);
  std::string Text;
  bool Escaped = false;
};

// The file's name on a line of its own, then "NAME : VALUE" for every row.
void PrintBlock(const HashResults& results, std::FILE* out);
// One "NAME (file) = VALUE" line per row, for checksum files.
void PrintTagLines(const HashResults& results, std::FILE* out);
