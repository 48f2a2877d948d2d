#pragma once

#include <cstdint>

#include "digest/sha256.h"
#include "digest/sha512.h"

// One context type for SHA-224, SHA-256, SHA-384 and SHA-512, chosen at start.
struct Sha2Context {
  union {
    Sha256Context Sha256;  // when DigestLength is 28 or 32
    Sha512Context Sha512;  // when DigestLength is 48 or 64
  } Engine;
  std::uint32_t DigestLength;  // digest bytes: 28, 32, 48 or 64
};

// Which of the two engines ctx was started with.
inline bool HoldsSha256(const Sha2Context& ctx) {
  return ctx.DigestLength == 28 || ctx.DigestLength == 32;
}
inline bool HoldsSha512(const Sha2Context& ctx) {
  return ctx.DigestLength == 48 || ctx.DigestLength == 64;
}

// size in bits (224, 256, 384, 512) or bytes (28, 32, 48, 64). Returns 0 when
// started, 1 for any other size, in which case the context is not touched.
int Sha2Start(std::int32_t size, Sha2Context& ctx);
void Sha2Add(const void* data, std::uint32_t length, Sha2Context& ctx);
// As Sha2Add on both contexts. When both hold the same engine and have taken
// the same bytes so far, one message schedule serves both.
void Sha2AddPair(const void* data, std::uint32_t length, Sha2Context& first, Sha2Context& second);
// Writes DigestLength bytes to out.
void Sha2Finish(std::uint8_t* out, Sha2Context& ctx);
