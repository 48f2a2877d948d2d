#pragma once

#include <cstdint>

// The sponges of FIPS 202 on Keccak-f[1600]: SHA3-224, SHA3-256, SHA3-384
// and SHA3-512, and the extendable-output SHAKE128 and SHAKE256, which
// write as many bytes as they are started for.
struct Sha3Context {
  std::uint64_t State[25];  // lane (x, y) at x + 5y
  std::uint32_t RateBytes;  // bytes absorbed between two permutations: 200 minus the capacity
  std::uint32_t Fill;       // bytes of the current block already XORed into State
  std::uint32_t OutputBytes;
  std::uint8_t Suffix;  // the domain's bits and the padding's first 1
};

// SHA3-224, -256, -384 or -512 by digestBytes: 28, 32, 48 or 64.
void Sha3Start(Sha3Context& ctx, std::uint32_t digestBytes);
void Shake128Start(Sha3Context& ctx, std::uint32_t outputBytes);
void Shake256Start(Sha3Context& ctx, std::uint32_t outputBytes);
void Sha3Add(Sha3Context& ctx, const std::uint8_t* data, std::uint32_t length);
// Writes OutputBytes bytes to out.
void Sha3Finish(Sha3Context& ctx, std::uint8_t* out);
