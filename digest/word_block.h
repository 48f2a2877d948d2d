#pragma once

// What SHA-1, SHA-256 and SHA-512 share around their compressions. Their
// contexts hold ByteCount (two words, low first), Hash and a Buffer of
// sixteen words that takes message bytes as they come and big-endian word
// values before a compression. Internal to the digest library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "digest/kernels/block_words.h"
#include "digest/kernels/byte_order.h"

namespace word_block {

template <typename Context>
using Word = std::remove_cvref_t<decltype(std::declval<Context>().Buffer[0])>;

template <typename Context>
inline constexpr std::uint32_t kBlockBytes = sizeof(Context::Buffer);

// Length zero and the variant's initial chaining value; Buffer is left alone.
template <typename Context, typename W>
void Start(Context& ctx, const W (&initial)[8]) {
  ctx.ByteCount[0] = 0;
  ctx.ByteCount[1] = 0;
  std::copy(std::begin(initial), std::end(initial), ctx.Hash);
}

// Message bytes waiting in Buffer.
template <typename Context>
std::uint32_t Fill(const Context& ctx) {
  return static_cast<std::uint32_t>(ctx.ByteCount[0] % kBlockBytes<Context>);
}

template <typename Context>
void Count(Context& ctx, std::uint32_t length) {
  ctx.ByteCount[0] += length;
  if (ctx.ByteCount[0] < length) ++ctx.ByteCount[1];
}

// Absorbs length bytes. compressBlocks(blocks, count) compresses whole
// blocks of message bytes at any address, the context's own Buffer included.
template <typename Context, typename CompressBlocks>
void Add(Context& ctx, const void* data, std::uint32_t length, CompressBlocks compressBlocks) {
  constexpr std::uint32_t block = kBlockBytes<Context>;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  auto* buffer = reinterpret_cast<std::uint8_t*>(ctx.Buffer);
  std::uint32_t fill = Fill(ctx);
  Count(ctx, length);
  if (fill != 0 && length >= block - fill) {  // completes the pending block
    const std::uint32_t space = block - fill;
    std::memcpy(buffer + fill, bytes, space);
    compressBlocks(buffer, 1);
    bytes += space;
    length -= space;
    fill = 0;
  }
  const std::uint32_t wholeBytes = length - length % block;
  if (wholeBytes != 0) compressBlocks(bytes, wholeBytes / block);
  bytes += wholeBytes;
  length -= wholeBytes;
  // An empty Add may come with a null pointer, which memcpy must not see.
  if (length != 0) std::memcpy(buffer + fill, bytes, length);
}

// A context as a joint kernel takes it (joint_front.h), with OwnAdd(data,
// length, ctx) the engine's own Add.
template <typename Context, auto OwnAdd>
struct Member {
  Context& ctx;
  bool Joinable() const { return true; }
  auto& Hash() const { return ctx.Hash; }
  std::uint64_t Taken() const { return ctx.ByteCount[0]; }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const { OwnAdd(bytes, length, ctx); }
  void Count(std::uint32_t length) const { word_block::Count(ctx, length); }
};

// Closes the message: the byte 0x80 after the pending bytes, zeros, and the
// length in bits in the last two words, with a block of its own when the
// pending one has no room for them. compress() runs the compression over
// Buffer's sixteen word values.
template <typename Context, typename Compress>
void Pad(Context& ctx, Compress compress) {
  using W = Word<Context>;
  constexpr std::uint32_t wordBytes = sizeof(W);
  constexpr std::uint32_t block = kBlockBytes<Context>;
  const std::uint32_t pending = Fill(ctx);
  block_words::ConvertWords(ctx.Buffer, (pending + wordBytes - 1) / wordBytes);
  // Keep the message bytes before the marker, clear the stale ones after it.
  const std::uint32_t shift = 8 * (wordBytes - 1 - pending % wordBytes);
  W& markerWord = ctx.Buffer[pending / wordBytes];
  markerWord = (markerWord & static_cast<W>(~W{0xFF} << shift)) | static_cast<W>(W{0x80} << shift);
  std::uint32_t firstZero = pending / wordBytes + 1;
  if (pending >= block - 2 * wordBytes) {  // no room left for the length
    if (pending < block - wordBytes) ctx.Buffer[15] = 0;
    compress();
    firstZero = 0;
  }
  std::fill(ctx.Buffer + firstZero, ctx.Buffer + 14, W{0});
  constexpr int wordBits = 8 * wordBytes;
  ctx.Buffer[14] = static_cast<W>((ctx.ByteCount[1] << 3) | (ctx.ByteCount[0] >> (wordBits - 3)));
  ctx.Buffer[15] = static_cast<W>(ctx.ByteCount[0] << 3);
  compress();
}

// The first length bytes of Hash, each word most significant byte first;
// length is a whole number of words.
template <typename Context>
void WriteDigest(const Context& ctx, std::uint8_t* out, std::uint32_t length) {
  byte_order::StoreBig(out, ctx.Hash, length / sizeof ctx.Hash[0]);
}

}  // namespace word_block
