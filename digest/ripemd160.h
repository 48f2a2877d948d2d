#pragma once

#include <cstdint>

// RIPEMD-160 of ISO/IEC 10118-3. Caller-owned plain context; Finish clears it.
struct Ripemd160Context {
  std::uint32_t Hash[5];
  std::uint64_t BitCount;   // message length in bits, modulo 2^64
  std::uint8_t Buffer[64];  // the block not yet complete
};

// 0x80 followed by 63 zero bytes; shared by all contexts, never written.
extern const std::uint8_t Ripemd160Padding[64];

void Ripemd160Start(Ripemd160Context& ctx);
void Ripemd160Add(Ripemd160Context& ctx, const void* data, std::uint32_t length);
// Writes 20 bytes to out and clears the context. With out == nullptr the final
// blocks are still processed, but nothing is written and nothing is cleared.
void Ripemd160Finish(std::uint8_t* out, Ripemd160Context& ctx);
