#pragma once

#include <cstdint>

// SHA-512 and SHA-384 of FIPS 180-2. Reached through the SHA-2 front (sha2.h).
struct Sha512Context {
  std::uint64_t ByteCount[2];  // message length in bytes (128 bits), low word first
  std::uint64_t Hash[8];       // H0..H7
  std::uint64_t Buffer[16];    // block bytes, then converted words, then the rolling schedule
};

void Sha384Start(Sha512Context& ctx);
void Sha512Start(Sha512Context& ctx);
void Sha512Add(const void* data, std::uint32_t length, Sha512Context& ctx);
// Feeds the same bytes to two contexts (SHA-384 and SHA-512 of one file,
// say): as two Sha512Add calls, but where both have taken as many bytes so
// far, one message schedule serves both.
void Sha512AddPair(const void* data, std::uint32_t length, Sha512Context& first,
                   Sha512Context& second);
// Writes the variant's digestLength bytes, nothing past them.
void Sha512Finish(std::uint8_t* out, Sha512Context& ctx, std::uint32_t digestLength);
