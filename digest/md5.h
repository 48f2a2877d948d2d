#pragma once

#include <cstdint>

// MD5 of RFC 1321. Caller-owned plain context; Finish clears it.
struct Md5Context {
  std::uint32_t Hash[4];      // chaining values A, B, C, D
  std::uint32_t BitCount[2];  // message length in bits, low word first
  std::uint8_t Buffer[64];    // the block not yet complete
  std::uint8_t PadBlock[65];  // scratch for the padding; holds nothing between calls
};

void Md5Start(Md5Context& ctx);
void Md5Add(Md5Context& ctx, const void* data, std::uint32_t length);
// Writes 16 bytes to out, then clears the whole context.
void Md5Finish(std::uint8_t* out, Md5Context& ctx);
