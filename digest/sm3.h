#pragma once

#include <cstdint>

// SM3 of GB/T 32905: 256-bit digests of 64-byte blocks, padded and counted
// as SHA-256 is.
struct Sm3Context {
  std::uint32_t ByteCount[2];  // message length in bytes, low word first
  std::uint32_t Hash[8];       // the chaining value, A..H
  std::uint32_t Buffer[16];    // block bytes, then their big-endian word values
};

void Sm3Start(Sm3Context& ctx);
void Sm3Add(Sm3Context& ctx, const std::uint8_t* data, std::uint32_t length);
// Writes the 32 digest bytes.
void Sm3Finish(Sm3Context& ctx, std::uint8_t* out);
