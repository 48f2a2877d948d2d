#pragma once

// Which algorithms a checksum file's lines mean. The choice narrows in three
// steps: the algorithms the user chose (-a), else those the checksum file's
// own name tells, else all; then each line's value length, or its tag
// (ParseChecksumLine), narrows it to that line's candidates.

#include <string_view>

#include "digest/algorithms.h"

// The algorithms a checksum file's own name tells ("SHA256SUMS",
// "x.sha256"); empty when it tells none.
AlgorithmSet AlgorithmsOfChecksumFile(std::string_view path);

// The algorithms the lines of the checksum file at path may stand for, given
// those the user chose (empty: none chosen).
AlgorithmSet AlgorithmsForChecksumFile(AlgorithmSet chosen, std::string_view path);
