#include "digest/whirlpool.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "digest/kernels/byte_order.h"
#include "digest/paths/path_table.h"

namespace {

// Adds bits times 2^(8 (31 - lowest)) to the 256-bit big-endian count.
void AddToBitCount(std::uint8_t (&bitCount)[32], std::uint32_t bits, int lowest = 31) {
  unsigned carry = 0;
  for (int i = lowest; i >= 0 && (bits != 0 || carry != 0); --i, bits >>= 8) {
    const unsigned sum = bitCount[i] + (bits & 0xFFu) + carry;
    bitCount[i] = static_cast<std::uint8_t>(sum);
    carry = sum >> 8;
  }
}

}  // namespace

void WhirlpoolStart(WhirlpoolContext& ctx) {
  std::fill(std::begin(ctx.BitCount), std::end(ctx.BitCount), std::uint8_t{0});
  ctx.BufferedBits = 0;
  ctx.ByteIndex = 0;
  ctx.Buffer[0] = 0;
  std::fill(std::begin(ctx.Hash), std::end(ctx.Hash), std::uint64_t{0});
}

void WhirlpoolCountBytes(WhirlpoolContext& ctx, std::uint32_t bytes) {
  AddToBitCount(ctx.BitCount, bytes << 3);
  AddToBitCount(ctx.BitCount, bytes >> 29, 27);  // the bits past 2^32
}

void WhirlpoolAdd(const void* data, std::uint32_t bitLength, WhirlpoolContext& ctx) {
  AddToBitCount(ctx.BitCount, bitLength);
  const auto* source = static_cast<const std::uint8_t*>(data);
  const unsigned gap = (8 - bitLength % 8) % 8;  // high bits of the first byte to skip
  const unsigned rem = static_cast<unsigned>(ctx.BufferedBits) % 8;
  // Kept in locals so that the byte stores into Buffer, which may alias
  // anything, do not force a reload of the counters at every step.
  int index = ctx.ByteIndex;
  int buffered = ctx.BufferedBits;

  const auto compressIfFull = [&] {
    if (buffered == 512) {
      WhirlpoolCompress(ctx);
      index = 0;
      buffered = 0;
    }
  };
  // Merges the top `count` bits of b (count at most 8) after the bits already
  // in Buffer[index], and starts the next byte with the ones that did not fit.
  const auto merge = [&](unsigned b, unsigned count) {
    ctx.Buffer[index] |= static_cast<std::uint8_t>(b >> rem);
    if (rem + count < 8) {
      buffered += static_cast<int>(count);
      return;
    }
    ++index;
    buffered += static_cast<int>(8 - rem);
    compressIfFull();
    ctx.Buffer[index] = static_cast<std::uint8_t>(b << (8 - rem));
    buffered += static_cast<int>(count - (8 - rem));
  };

  std::uint32_t bitsLeft = bitLength;
  std::size_t src = 0;
  if (gap == 0 && rem == 0) {
    // Whole blocks that arrive while Buffer is empty are compressed straight
    // from the input. The context ends as copying each one in and compressing
    // it would leave it: Buffer still empty, its first byte still clear.
    if (index == 0 && bitsLeft >= 512) {
      const std::size_t blocks = bitsLeft / 512;
      Paths().KernelOf<Algorithm::Whirlpool>()(ctx.Hash, source, blocks);
      src = 64 * blocks;
      bitsLeft -= static_cast<std::uint32_t>(512 * blocks);
    }
    // Each merge of aligned input is a plain byte copy followed by clearing
    // the next byte, so whole runs up to the end of the block are copied at once.
    while (bitsLeft > 8) {
      const auto count =
          std::min<std::size_t>((bitsLeft - 1) / 8, 64 - static_cast<std::size_t>(index));
      std::memcpy(ctx.Buffer + index, source + src, count);
      index += static_cast<int>(count);
      buffered += static_cast<int>(8 * count);
      src += count;
      bitsLeft -= static_cast<std::uint32_t>(8 * count);
      compressIfFull();
      ctx.Buffer[index] = 0;
    }
  }
  for (; bitsLeft > 8; bitsLeft -= 8, ++src) {
    merge(((source[src] << gap) & 0xFFu) | (source[src + 1] >> (8 - gap)), 8);
  }
  if (bitsLeft > 0) merge((source[src] << gap) & 0xFFu, bitsLeft);

  ctx.ByteIndex = index;
  ctx.BufferedBits = buffered;
}

void WhirlpoolFinish(WhirlpoolContext& ctx, std::uint8_t* out) {
  ctx.Buffer[ctx.ByteIndex] |= static_cast<std::uint8_t>(0x80u >> (ctx.BufferedBits % 8));
  int next = ctx.ByteIndex + 1;
  if (next > 32) {  // no room left for the 32-byte length in this block
    std::fill(ctx.Buffer + next, ctx.Buffer + 64, std::uint8_t{0});
    WhirlpoolCompress(ctx);
    next = 0;
  }
  std::fill(ctx.Buffer + next, ctx.Buffer + 32, std::uint8_t{0});
  std::memcpy(ctx.Buffer + 32, ctx.BitCount, 32);
  WhirlpoolCompress(ctx);
  byte_order::StoreBig(out, ctx.Hash, std::size(ctx.Hash));
}

void WhirlpoolCompress(WhirlpoolContext& ctx) {
  Paths().KernelOf<Algorithm::Whirlpool>()(ctx.Hash, ctx.Buffer, 1);
}
