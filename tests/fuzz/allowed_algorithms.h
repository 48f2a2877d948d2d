#pragma once

// What the fuzz targets over checksum lists share: the algorithms an
// input's first bytes allow.

#include <cstddef>
#include <cstdint>

#include "sums/file_algorithms.h"

// The bytes at the start of an input that choose the algorithms: a bit for
// each, in the table's order.
inline constexpr std::size_t AllowedBytes = (AlgorithmCount + 7) / 8;

// The algorithms the first AllowedBytes of data choose; none chosen allows
// all, by their values' lengths alone.
inline LineAlgorithms AllowedBy(const std::uint8_t* data) {
  AlgorithmSet allowed;
  for (const AlgorithmInfo& info : Algorithms) {
    const std::size_t bit = IndexOf(info.Id);
    if ((data[bit / 8] >> (bit % 8) & 1u) != 0) allowed.Add(info.Id);
  }
  if (allowed.Empty()) return {};
  return {allowed, true};
}
