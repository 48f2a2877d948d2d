#pragma once

// Internal to the digest library: the SHA-512 round constants, shared by the
// portable compression and the vector schedules.

#include <cstdint>

// First 64 bits of the fractional parts of the cube roots of the first 80 primes.
extern const std::uint64_t kSha512RoundConstants[80];
