#pragma once

// A checksum file's lines taken a file at a time: consecutive lines that
// name one file (a --tag list's lines of several algorithms, say) form one
// group, which one read of the file checks. A group wants every algorithm
// its lines may stand for, at the value lengths they ask (AskLengths); it
// ends where the name changes, where a line asks another length of an
// algorithm it already wants, or at AlgorithmCount lines, so that a list
// naming one file over and over still takes bounded memory.

#include <optional>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "sums/checksum_line.h"

struct LineGroup {
  std::vector<ChecksumLine> Lines;
  std::vector<int> LineNumbers;  // each line's, counted from 1 as the reader counts
  AlgorithmSet Wanted;           // every candidate of every line
  EngineSettings Settings;       // the value lengths the lines ask

  const std::string& Name() const { return Lines.front().Name; }
  // Adds line unless it asks another length of an algorithm already wanted.
  bool Add(const ChecksumLine& line, int number);
};

class LineGrouper {
 public:
  // The group that line ends, if it starts a new one; line itself is held
  // in the group being gathered.
  std::optional<LineGroup> Add(const ChecksumLine& line, int number);
  // The group being gathered, at the end of the lines.
  std::optional<LineGroup> Finish();

 private:
  std::optional<LineGroup> gathering_;
};
