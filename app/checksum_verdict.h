#pragma once

// What the checksum files found for a file, or the values pasted for it,
// say of its values: which rows match, which do not, and the one outcome the
// window tells, with the checksum file it comes from. Values are compared in
// one place only (job/value_match.h).

#include <string>
#include <vector>

#include "app/match_mark.h"
#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/hash_results.h"
#include "job/other_values.h"
#include "sums/checksums_beside.h"

struct ChecksumVerdict {
  // Most urgent first: of several files, the first with the most urgent
  // outcome is told.
  enum class Outcome {
    Mismatch,        // a value it lists is none of the file's
    Match,           // the values it lists are the file's
    Uncheckable,     // it lists the file in algorithms the window cannot check
    LineUnreadable,  // it is about the file, but its value cannot be read
    FileUnreadable,  // the file's own checksum file cannot be read
    NotListed,       // the checksum file chosen does not name the file
    Silent,          // no checksum file is about the file
  };
  Outcome Said = Outcome::Silent;
  std::string ChecksumFile;  // the path of the one it comes from
  // The algorithms of the values that matched, or did not: a value that
  // matched none of the rows it may be for (SHA-512 and WHIRLPOOL are the
  // same length) names them all.
  AlgorithmSet Algorithms;
  // Of that file, the algorithms it lists the file in that were not checked,
  // by their names.
  std::vector<std::string> Unchecked;
  // Over all the files: a row is marked a mismatch where any file lists a
  // value it is not.
  RowMarks Marks{};
};

// found: best first, as sums/checksums_beside.h gives them; results and
// others hold finished values. A value is checked against the algorithms
// it may be of whose values were computed at its length.
ChecksumVerdict JudgeChecksums(const HashResults& results, const OtherValues& others,
                               const std::vector<ChecksumFileSays>& found);

// The algorithms beyond the window's rows that found lists the file in,
// with the lengths their values ask for added to settings: what a job must
// compute as well to check them. A value that matches one of the computed
// ones needs no more.
AlgorithmSet AlgorithmsToCompute(const HashResults& results, const OtherValues& others,
                                 const std::vector<ChecksumFileSays>& found,
                                 EngineSettings& settings);
