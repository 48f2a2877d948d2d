#pragma once

#include <cstdint>

// SHA-1 of FIPS 180-2. Caller-owned plain context.
struct Sha1Context {
  std::uint32_t ByteCount[2];  // message length in bytes, low word first
  std::uint32_t Hash[5];       // H0..H4
  std::uint32_t Buffer[16];    // block bytes, then converted words, then the rolling schedule
};

void Sha1Start(Sha1Context& ctx);
void Sha1Add(const void* data, std::uint32_t length, Sha1Context& ctx);
// Writes 20 bytes to out; the context is spent afterwards.
void Sha1Finish(std::uint8_t* out, Sha1Context& ctx);
