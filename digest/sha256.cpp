#include "digest/sha256.h"

#include "digest/joint_front.h"
#include "digest/kernels/sha256_compress.h"
#include "digest/kernels/sha256_constants.h"
#include "digest/paths/path_table.h"
#include "digest/word_block.h"

namespace {

// Second 32 bits of the fractional parts of the square roots of the 9th to 16th primes.
constexpr std::uint32_t kSha224Initial[8] = {
    0xC1059ED8u, 0x367CD507u, 0x3070DD17u, 0xF70E5939u,
    0xFFC00B31u, 0x68581511u, 0x64F98FA7u, 0xBEFA4FA4u,
};

}  // namespace

void Sha224Start(Sha256Context& ctx) { word_block::Start(ctx, kSha224Initial); }

void Sha256Start(Sha256Context& ctx) { word_block::Start(ctx, kSha256Initial); }

void Sha256Add(const void* data, std::uint32_t length, Sha256Context& ctx) {
  const auto blocks = Paths().KernelOf<Algorithm::Sha256>();
  word_block::Add(ctx, data, length, [&](const std::uint8_t* whole, std::uint32_t count) {
    blocks(ctx.Hash, ctx.Buffer, whole, count);
  });
}

void Sha256AddPair(const void* data, std::uint32_t length, Sha256Context& first,
                   Sha256Context& second) {
  using Member = word_block::Member<Sha256Context, Sha256Add>;
  joint_front::Add<Sha224Sha256Kernel>(static_cast<const std::uint8_t*>(data), length,
                                       Member{first}, Member{second});
}

void Sha256Finish(std::uint8_t* out, Sha256Context& ctx, std::uint32_t digestLength) {
  word_block::Pad(ctx, [&] { Sha256CompressWords(ctx.Hash, ctx.Buffer); });
  word_block::WriteDigest(ctx, out, digestLength);
}
