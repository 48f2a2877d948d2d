#pragma once

// XXH32's and XXH64's loops: each stripe's four lanes (of 4 or 8 bytes) go
// into four accumulators that run side by side. Plain C++: the four chains
// of multiplies already keep a core's multipliers busy.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/xxhash_constants.h"

// count 16-byte stripes at any address into XXH32's accumulators.
void Xxh32Stripes(std::uint32_t (&lanes)[4], const std::uint8_t* data, std::size_t count);
// count 32-byte stripes at any address into XXH64's accumulators.
void Xxh64Stripes(std::uint64_t (&lanes)[4], const std::uint8_t* data, std::size_t count);

// One lane of XXH64 taken into an accumulator; also the merge and the tail use it.
inline std::uint64_t Xxh64Round(std::uint64_t lane, std::uint64_t input) {
  return std::rotl(lane + input * xxhash::kPrime64_2, 31) * xxhash::kPrime64_1;
}
