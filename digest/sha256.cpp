#include "digest/sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "digest/block_kernels.h"
#include "digest/sha256_constants.h"
#include "digest/sha2_rounds.h"
#include "digest/word_block.h"

namespace {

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

}  // namespace

void Sha224Start(Sha256Context& ctx) { word_block::Start(ctx, kSha224Initial); }

void Sha256Start(Sha256Context& ctx) { word_block::Start(ctx, kSha256Initial); }

void Sha256Add(const void* data, std::uint32_t length, Sha256Context& ctx) {
  word_block::Add(ctx, data, length, [&](const std::uint8_t* blocks, std::uint32_t count) {
    Kernels().Sha256Blocks(ctx, blocks, count);
  });
}

void Sha256AddPair(const void* data, std::uint32_t length, Sha256Context& first,
                   Sha256Context& second) {
  word_block::AddPair(data, length, first, second, Sha256Add, Kernels().Sha256BlockPairs);
}

void Sha256Finish(std::uint8_t* out, Sha256Context& ctx, std::uint32_t digestLength) {
  word_block::Pad(ctx, [&] { Sha256Compress(ctx); });
  word_block::WriteDigest(ctx, out, digestLength);
}

void Sha256Compress(Sha256Context& ctx) {
  std::uint32_t working[8];
  std::memcpy(working, ctx.Hash, sizeof working);
  sha2::Pass<Sha256Functions, false>(working, ctx.Buffer, kSha256RoundConstants);
  for (int first = 16; first < 64; first += 16)
    sha2::Pass<Sha256Functions, true>(working, ctx.Buffer, kSha256RoundConstants + first);
  for (int i = 0; i < 8; ++i) ctx.Hash[i] += working[i];
}
