#pragma once

// Internal to the digest library: the block functions the engines call,
// as engine_paths.cpp picked them for this processor. A null entry means the
// engine's own portable code does the work.

#include <cstddef>
#include <cstdint>

#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/whirlpool.h"

struct BlockKernels {
  // Continues the finished CRC-32 value over length bytes, at least
  // kCrc32FoldMinLength; null: the table.
  std::uint32_t (*Crc32Fold)(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);

  // count whole blocks of message bytes, at any address (the context's own
  // Buffer included), into Hash. Never null.
  void (*Sha1Blocks)(Sha1Context& ctx, const std::uint8_t* blocks, std::size_t count);
  void (*Sha256Blocks)(Sha256Context& ctx, const std::uint8_t* blocks, std::size_t count);
  void (*Sha512Blocks)(Sha512Context& ctx, const std::uint8_t* blocks, std::size_t count);

  // The same blocks into two contexts at once; null: one after the other.
  void (*Sha256BlockPairs)(Sha256Context& first, Sha256Context& second, const std::uint8_t* blocks,
                           std::size_t count);
  void (*Sha512BlockPairs)(Sha512Context& first, Sha512Context& second, const std::uint8_t* blocks,
                           std::size_t count);

  // count whole 64-byte blocks into the chaining value; null: the portable
  // compression through the context's Buffer.
  void (*WhirlpoolBlocks)(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);

  // Several engines over the same blocks, their steps stitched (stitched.h,
  // stitched_blocks.h). Md5Ripemd160Blocks is never null; the others are
  // null where the processor lacks what they need, and the joint Adds then
  // run their engines one after another.
  void (*Md5Ripemd160Blocks)(Md5Context& md5, Ripemd160Context& ripemd160,
                             const std::uint8_t* blocks, std::size_t count);
  void (*Md5ShaBlocks)(Md5Context& md5, Sha1Context& sha1, Sha256Context& sha224,
                       Sha256Context& sha256, Sha512Context& sha384, Sha512Context& sha512,
                       const std::uint8_t* blocks, std::size_t count);
  void (*Ripemd160WhirlpoolBlocks)(Ripemd160Context& ripemd160, WhirlpoolContext& whirlpool,
                                   const std::uint8_t* blocks, std::size_t count);
};

const BlockKernels& Kernels();
