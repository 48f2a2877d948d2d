#pragma once

// Internal to the digest library: SHA-512's initial chaining value, which
// BLAKE2b takes as its own, and its round constants, shared by the portable
// compression and the vector schedules.

#include <cstdint>

// First 64 bits of the fractional parts of the square roots of the first 8 primes.
inline constexpr std::uint64_t kSha512Initial[8] = {
    0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull, 0xA54FF53A5F1D36F1ull,
    0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full, 0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull,
};

// First 64 bits of the fractional parts of the cube roots of the first 80 primes.
extern const std::uint64_t kSha512RoundConstants[80];
