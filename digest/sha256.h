#pragma once

#include <cstdint>

// SHA-256 and SHA-224 of FIPS 180-2 and its change notice. Reached through the
// SHA-2 front (sha2.h).
struct Sha256Context {
  std::uint32_t ByteCount[2];  // message length in bytes, low word first
  std::uint32_t Hash[8];       // H0..H7
  std::uint32_t Buffer[16];    // block bytes, then converted words, then the rolling schedule
};

void Sha224Start(Sha256Context& ctx);
void Sha256Start(Sha256Context& ctx);
void Sha256Add(const void* data, std::uint32_t length, Sha256Context& ctx);
// Feeds the same bytes to two contexts (SHA-224 and SHA-256 of one file,
// say): as two Sha256Add calls, but where both have taken as many bytes so
// far, one message schedule serves both.
void Sha256AddPair(const void* data, std::uint32_t length, Sha256Context& first,
                   Sha256Context& second);
// Writes the variant's digestLength bytes, nothing past them.
void Sha256Finish(std::uint8_t* out, Sha256Context& ctx, std::uint32_t digestLength);
