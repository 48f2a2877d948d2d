#include "digest/sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "digest/cpu_features.h"
#include "digest/sha256_constants.h"
#include "digest/sha2_rounds.h"
#include "digest/sha_ni.h"

namespace {

constexpr std::uint32_t kBlockBytes = 64;

// First 32 bits of the fractional parts of the square roots of the first 8 primes.
constexpr std::uint32_t kSha256Initial[8] = {
    0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
    0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u,
};

// Second 32 bits of the fractional parts of the square roots of the 9th to 16th primes.
constexpr std::uint32_t kSha224Initial[8] = {
    0xC1059ED8u, 0x367CD507u, 0x3070DD17u, 0xF70E5939u,
    0xFFC00B31u, 0x68581511u, 0x64F98FA7u, 0xBEFA4FA4u,
};

// Turns words read from the message into their big-endian values.
void ConvertWords(std::uint32_t* words, std::uint32_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint32_t i = 0; i < count; ++i) words[i] = __builtin_bswap32(words[i]);
  }
}

void Start(Sha256Context& ctx, const std::uint32_t (&initial)[8]) {
  ctx.ByteCount[0] = 0;
  ctx.ByteCount[1] = 0;
  std::memcpy(ctx.Hash, initial, sizeof ctx.Hash);
}

void CountBytes(Sha256Context& ctx, std::uint32_t length) {
  ctx.ByteCount[0] += length;
  if (ctx.ByteCount[0] < length) ++ctx.ByteCount[1];
}

// Compresses `count` whole blocks of message bytes, which may lie in the
// context's own Buffer. The hardware path reads them where they are; the
// portable one moves each into Buffer, converts and compresses it there.
void CompressBlocks(Sha256Context& ctx, const std::uint8_t* blocks, std::uint32_t count) {
  if (Cpu().Sha) {
    Sha256CompressBlocksNi(ctx.Hash, blocks, count);
    return;
  }
  for (; count != 0; --count, blocks += kBlockBytes) {
    std::memmove(ctx.Buffer, blocks, kBlockBytes);
    ConvertWords(ctx.Buffer, 16);
    Sha256Compress(ctx);
  }
}

}  // namespace

void Sha224Start(Sha256Context& ctx) { Start(ctx, kSha224Initial); }

void Sha256Start(Sha256Context& ctx) { Start(ctx, kSha256Initial); }

void Sha256Add(const void* data, std::uint32_t length, Sha256Context& ctx) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  auto* block = reinterpret_cast<std::uint8_t*>(ctx.Buffer);
  std::uint32_t fill = ctx.ByteCount[0] % kBlockBytes;
  CountBytes(ctx, length);
  if (fill != 0 && length >= kBlockBytes - fill) {  // completes the pending block
    const std::uint32_t space = kBlockBytes - fill;
    std::memcpy(block + fill, bytes, space);
    CompressBlocks(ctx, block, 1);
    bytes += space;
    length -= space;
    fill = 0;
  }
  const std::uint32_t wholeBytes = length - length % kBlockBytes;
  CompressBlocks(ctx, bytes, wholeBytes / kBlockBytes);
  bytes += wholeBytes;
  length -= wholeBytes;
  // An empty Add may come with a null pointer, which memcpy must not see.
  if (length != 0) std::memcpy(block + fill, bytes, length);
}

void Sha256AddPair(const void* data, std::uint32_t length, Sha256Context& first,
                   Sha256Context& second) {
  const std::uint32_t fill = first.ByteCount[0] % kBlockBytes;
  if (!Cpu().Sha || second.ByteCount[0] % kBlockBytes != fill) {
    Sha256Add(data, length, first);
    Sha256Add(data, length, second);
    return;
  }
  // Each context completes its own pending block, as the bytes waiting in the
  // two may differ; the whole blocks after it share one schedule; each keeps
  // the rest.
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::uint32_t head = std::min(length, (kBlockBytes - fill) % kBlockBytes);
  Sha256Add(bytes, head, first);
  Sha256Add(bytes, head, second);
  bytes += head;
  length -= head;
  const std::uint32_t wholeBytes = length - length % kBlockBytes;
  Sha256CompressBlocksPairNi(first.Hash, second.Hash, bytes, wholeBytes / kBlockBytes);
  CountBytes(first, wholeBytes);
  CountBytes(second, wholeBytes);
  Sha256Add(bytes + wholeBytes, length - wholeBytes, first);
  Sha256Add(bytes + wholeBytes, length - wholeBytes, second);
}

void Sha256Finish(std::uint8_t* out, Sha256Context& ctx, std::uint32_t digestLength) {
  const std::uint32_t pending = ctx.ByteCount[0] % kBlockBytes;
  ConvertWords(ctx.Buffer, (pending + 3) / 4);
  // Keep the message bytes before the marker, clear the stale ones after it.
  const std::uint32_t shift = 8 * (3 - pending % 4);
  std::uint32_t& markerWord = ctx.Buffer[pending / 4];
  markerWord = (markerWord & (0xFFFFFF80u << shift)) | (0x80u << shift);
  std::uint32_t firstZero = pending / 4 + 1;
  if (pending > 55) {  // no room left for the 64-bit length
    if (pending < 60) ctx.Buffer[15] = 0;
    Sha256Compress(ctx);
    firstZero = 0;
  }
  std::fill(ctx.Buffer + firstZero, ctx.Buffer + 14, 0u);
  ctx.Buffer[14] = (ctx.ByteCount[1] << 3) | (ctx.ByteCount[0] >> 29);
  ctx.Buffer[15] = ctx.ByteCount[0] << 3;
  Sha256Compress(ctx);
  for (std::uint32_t k = 0; k < digestLength; ++k) {
    out[k] = static_cast<std::uint8_t>(ctx.Hash[k / 4] >> (8 * (3 - k % 4)));
  }
}

void Sha256Compress(Sha256Context& ctx) {
  std::uint32_t working[8];
  std::memcpy(working, ctx.Hash, sizeof working);
  sha2::Pass<Sha256Functions, false>(working, ctx.Buffer, kSha256RoundConstants);
  for (int first = 16; first < 64; first += 16)
    sha2::Pass<Sha256Functions, true>(working, ctx.Buffer, kSha256RoundConstants + first);
  for (int i = 0; i < 8; ++i) ctx.Hash[i] += working[i];
}
