#pragma once

// Internal to the digest library: the SHA-512 paths whose message schedules
// are computed with AVX-512 or AVX2 while the rounds stay scalar, and what
// they share with the portable compression.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "digest/sha2_rounds.h"
#include "digest/sha512.h"

// First 64 bits of the fractional parts of the cube roots of the first 80
// primes; read by the portable compression and the vector schedule alike.
extern const std::uint64_t kSha512RoundConstants[80];

// Run count whole 128-byte blocks, read straight from the caller's bytes,
// through the compression into Hash. ByteCount and Buffer are left alone:
// counting and the partial block stay with Add. Only for processors with
// Cpu().Avx512 or Cpu().Avx2, as named.
void Sha512BlocksAvx512(const std::uint8_t* blocks, std::size_t count, Sha512Context& ctx);
void Sha512BlocksAvx2(const std::uint8_t* blocks, std::size_t count, Sha512Context& ctx);
// The same blocks into two contexts: one schedule serves both, and their two
// independent round chains run side by side.
void Sha512BlockPairsAvx512(const std::uint8_t* blocks, std::size_t count, Sha512Context& first,
                            Sha512Context& second);
void Sha512BlockPairsAvx2(const std::uint8_t* blocks, std::size_t count, Sha512Context& first,
                          Sha512Context& second);
