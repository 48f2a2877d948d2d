#pragma once

// What the fuzz targets over checksum lists share: the algorithms an
// input's first bytes allow.

#include <cstdint>

#include "sums/file_algorithms.h"

// bits choose among the algorithms, in the table's order; none chosen
// allows all, by their values' lengths alone.
inline LineAlgorithms AllowedBy(std::uint16_t bits) {
  AlgorithmSet allowed;
  for (const AlgorithmInfo& info : Algorithms) {
    if (bits & (1u << IndexOf(info.Id))) allowed.Add(info.Id);
  }
  if (allowed.Empty()) return {};
  return {allowed, true};
}
