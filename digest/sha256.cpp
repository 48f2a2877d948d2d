#include "digest/sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "digest/cpu_features.h"
#include "digest/sha256_constants.h"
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

std::uint32_t Choose(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return z ^ (x & (y ^ z));
}
std::uint32_t Majority(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (x & y) | (z & (x | y));
}
std::uint32_t BigSigma0(std::uint32_t x) {
  return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
}
std::uint32_t BigSigma1(std::uint32_t x) {
  return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
}
std::uint32_t SmallSigma0(std::uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
std::uint32_t SmallSigma1(std::uint32_t x) {
  return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10);
}

// Schedule word for round t of a pass: the first pass takes the block as it
// stands, later passes write word t + 16 over word t of the circular window.
template <bool Expand>
std::uint32_t Word(std::uint32_t (&w)[16], int t) {
  if constexpr (Expand) {
    w[t] += SmallSigma1(w[(t + 14) & 15]) + w[(t + 9) & 15] + SmallSigma0(w[(t + 1) & 15]);
  }
  return w[t];
}

// One round: d becomes the new e and h the new a. The caller rotates the
// roles of a..h by passing the words in shifted order.
void Round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d, std::uint32_t e,
           std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t constantPlusWord) {
  const std::uint32_t t1 = h + BigSigma1(e) + Choose(e, f, g) + constantPlusWord;
  d += t1;
  h = t1 + BigSigma0(a) + Majority(a, b, c);
}

// Sixteen rounds, after which every word is back in its starting role.
// Inlined so that the working words stay in registers across passes.
template <bool Expand>
[[gnu::always_inline]] inline void Pass(std::uint32_t (&working)[8], std::uint32_t (&w)[16],
                                        const std::uint32_t* k) {
  auto& [a, b, c, d, e, f, g, h] = working;
  Round(a, b, c, d, e, f, g, h, k[0] + Word<Expand>(w, 0));
  Round(h, a, b, c, d, e, f, g, k[1] + Word<Expand>(w, 1));
  Round(g, h, a, b, c, d, e, f, k[2] + Word<Expand>(w, 2));
  Round(f, g, h, a, b, c, d, e, k[3] + Word<Expand>(w, 3));
  Round(e, f, g, h, a, b, c, d, k[4] + Word<Expand>(w, 4));
  Round(d, e, f, g, h, a, b, c, k[5] + Word<Expand>(w, 5));
  Round(c, d, e, f, g, h, a, b, k[6] + Word<Expand>(w, 6));
  Round(b, c, d, e, f, g, h, a, k[7] + Word<Expand>(w, 7));
  Round(a, b, c, d, e, f, g, h, k[8] + Word<Expand>(w, 8));
  Round(h, a, b, c, d, e, f, g, k[9] + Word<Expand>(w, 9));
  Round(g, h, a, b, c, d, e, f, k[10] + Word<Expand>(w, 10));
  Round(f, g, h, a, b, c, d, e, k[11] + Word<Expand>(w, 11));
  Round(e, f, g, h, a, b, c, d, k[12] + Word<Expand>(w, 12));
  Round(d, e, f, g, h, a, b, c, k[13] + Word<Expand>(w, 13));
  Round(c, d, e, f, g, h, a, b, k[14] + Word<Expand>(w, 14));
  Round(b, c, d, e, f, g, h, a, k[15] + Word<Expand>(w, 15));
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
  Pass<false>(working, ctx.Buffer, kSha256RoundConstants);
  for (int first = 16; first < 64; first += 16)
    Pass<true>(working, ctx.Buffer, kSha256RoundConstants + first);
  for (int i = 0; i < 8; ++i) ctx.Hash[i] += working[i];
}
