#pragma once

#include <cstdint>

#include "digest/algorithms.h"
#include "digest/sha256.h"
#include "digest/sha512.h"

// One context type for SHA-224, SHA-256, SHA-384 and SHA-512, chosen at start.
struct Sha2Context {
  union Variant {
    Sha256Context Sha256;  // for SHA-224 and SHA-256
    Sha512Context Sha512;  // for SHA-384 and SHA-512
  } Engine;
  std::uint32_t DigestLength;  // digest bytes of the variant, as the algorithm table gives them
};

// Which of the two engines ctx was started with.
inline bool HoldsSha256(const Sha2Context& ctx) {
  return ctx.DigestLength == InfoOf(Algorithm::Sha224).Length.Default ||
         ctx.DigestLength == InfoOf(Algorithm::Sha256).Length.Default;
}
inline bool HoldsSha512(const Sha2Context& ctx) {
  return ctx.DigestLength == InfoOf(Algorithm::Sha384).Length.Default ||
         ctx.DigestLength == InfoOf(Algorithm::Sha512).Length.Default;
}

// size in bits or in bytes of SHA-224, SHA-256, SHA-384 or SHA-512. Returns
// 0 when started, 1 for any other size, in which case the context is not
// touched.
int Sha2Start(std::int32_t size, Sha2Context& ctx);
void Sha2Add(const void* data, std::uint32_t length, Sha2Context& ctx);
// As Sha2Add on both contexts. When both hold the same engine and have taken
// the same bytes so far, one message schedule serves both.
void Sha2AddPair(const void* data, std::uint32_t length, Sha2Context& first, Sha2Context& second);
// Writes DigestLength bytes to out.
void Sha2Finish(std::uint8_t* out, Sha2Context& ctx);
