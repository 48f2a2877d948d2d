#include "digest/sm3.h"

#include "digest/kernels/sm3_compress.h"
#include "digest/paths/path_table.h"
#include "digest/word_block.h"

namespace {

constexpr std::uint32_t kSm3Initial[8] = {
    0x7380166Fu, 0x4914B2B9u, 0x172442D7u, 0xDA8A0600u,
    0xA96F30BCu, 0x163138AAu, 0xE38DEE4Du, 0xB0FB0E4Eu,
};

}  // namespace

void Sm3Start(Sm3Context& ctx) { word_block::Start(ctx, kSm3Initial); }

void Sm3Add(Sm3Context& ctx, const std::uint8_t* data, std::uint32_t length) {
  const auto blocks = Paths().KernelOf<Algorithm::Sm3>();
  word_block::Add(ctx, data, length, [&](const std::uint8_t* whole, std::uint32_t count) {
    blocks(ctx.Hash, ctx.Buffer, whole, count);
  });
}

void Sm3Finish(Sm3Context& ctx, std::uint8_t* out) {
  word_block::Pad(ctx, [&] { Sm3CompressWords(ctx.Hash, ctx.Buffer); });
  word_block::WriteDigest(ctx, out, sizeof ctx.Hash);
}
