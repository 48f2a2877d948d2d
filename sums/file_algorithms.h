#pragma once

// Which algorithms a checksum file's lines mean. The choice narrows in three
// steps: the algorithms the user chose (-a), else those the checksum file's
// own name tells, else all; then each line's value length, or its tag
// (ParseChecksumLine), narrows it to that line's candidates.

#include <string_view>

#include "digest/algorithms.h"

// What the lines of a checksum file may stand for: the algorithms allowed,
// and whether something named them (-a, the file's name, a section
// header), so that a value may be of any length a named algorithm allows,
// or a value's length alone must tell (digest/algorithms.h, MayMean).
struct LineAlgorithms {
  AlgorithmSet Allowed = AlgorithmSet::All();
  bool Named = false;

  // Those of allowed that a value of `digits` hexadecimal digits may be.
  AlgorithmSet Fitting(std::size_t digits) const { return WithValueDigits(digits, Allowed, Named); }
  bool operator==(const LineAlgorithms&) const = default;
};

// The algorithms a checksum file's own name tells ("SHA256SUMS",
// "x.sha256"); empty when it tells none.
AlgorithmSet AlgorithmsOfChecksumFile(std::string_view path);

// The algorithms the lines of the checksum file at path may stand for, given
// those the user chose (empty: none chosen).
LineAlgorithms AlgorithmsForChecksumFile(AlgorithmSet chosen, std::string_view path);
