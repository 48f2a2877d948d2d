#pragma once

#include <cstdint>

// WHIRLPOOL, final version, of ISO/IEC 10118-3. Input is counted in bits.
struct WhirlpoolContext {
  std::uint8_t BitCount[32];  // message length in bits, 256-bit big-endian
  std::uint8_t Buffer[64];    // bits of the current block, from the top bit of byte 0
  std::int32_t BufferedBits;  // bits held in Buffer, 0..511 between adds
  std::int32_t ByteIndex;     // byte of Buffer that receives the next bits
  std::uint64_t Hash[8];      // chaining value, word i = bytes 8i..8i+7 big-endian
};

void WhirlpoolStart(WhirlpoolContext& ctx);
// Absorbs the last bitLength bits of the first (bitLength + 7) / 8 bytes of data.
void WhirlpoolAdd(const void* data, std::uint32_t bitLength, WhirlpoolContext& ctx);
// Counts bytes whose blocks a joint compression took straight from the
// caller (joint_front.h) while Buffer held none; Buffer is left alone.
void WhirlpoolCountBytes(WhirlpoolContext& ctx, std::uint32_t bytes);
// Context first, output second; writes 64 bytes.
void WhirlpoolFinish(WhirlpoolContext& ctx, std::uint8_t* out);
void WhirlpoolCompress(WhirlpoolContext& ctx);
