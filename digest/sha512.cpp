#include "digest/sha512.h"

#include "digest/joint_front.h"
#include "digest/kernels/sha512_compress.h"
#include "digest/kernels/sha512_constants.h"
#include "digest/paths/path_table.h"
#include "digest/word_block.h"

namespace {

// First 64 bits of the fractional parts of the square roots of the 9th to 16th primes.
constexpr std::uint64_t kSha384Initial[8] = {
    0xCBBB9D5DC1059ED8ull, 0x629A292A367CD507ull, 0x9159015A3070DD17ull, 0x152FECD8F70E5939ull,
    0x67332667FFC00B31ull, 0x8EB44A8768581511ull, 0xDB0C2E0D64F98FA7ull, 0x47B5481DBEFA4FA4ull,
};

}  // namespace

void Sha384Start(Sha512Context& ctx) { word_block::Start(ctx, kSha384Initial); }

void Sha512Start(Sha512Context& ctx) { word_block::Start(ctx, kSha512Initial); }

void Sha512Add(const void* data, std::uint32_t length, Sha512Context& ctx) {
  const auto blocks = Paths().KernelOf<Algorithm::Sha512>();
  word_block::Add(ctx, data, length, [&](const std::uint8_t* whole, std::uint32_t count) {
    blocks(ctx.Hash, ctx.Buffer, whole, count);
  });
}

void Sha512AddPair(const void* data, std::uint32_t length, Sha512Context& first,
                   Sha512Context& second) {
  using Member = word_block::Member<Sha512Context, Sha512Add>;
  joint_front::Add<Sha384Sha512Kernel>(static_cast<const std::uint8_t*>(data), length,
                                       Member{first}, Member{second});
}

void Sha512Finish(std::uint8_t* out, Sha512Context& ctx, std::uint32_t digestLength) {
  word_block::Pad(ctx, [&] { Sha512CompressWords(ctx.Hash, ctx.Buffer); });
  word_block::WriteDigest(ctx, out, digestLength);
}
