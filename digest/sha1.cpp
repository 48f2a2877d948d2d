#include "digest/sha1.h"

#include "digest/algorithms.h"
#include "digest/kernels/sha1_compress.h"
#include "digest/paths/path_table.h"
#include "digest/word_block.h"

void Sha1Start(Sha1Context& ctx) {
  ctx.ByteCount[0] = 0;
  ctx.ByteCount[1] = 0;
  ctx.Hash[0] = 0x67452301u;
  ctx.Hash[1] = 0xEFCDAB89u;
  ctx.Hash[2] = 0x98BADCFEu;
  ctx.Hash[3] = 0x10325476u;
  ctx.Hash[4] = 0xC3D2E1F0u;
}

void Sha1Add(const void* data, std::uint32_t length, Sha1Context& ctx) {
  const auto blocks = Paths().KernelOf<Algorithm::Sha1>();
  word_block::Add(ctx, data, length, [&](const std::uint8_t* whole, std::uint32_t count) {
    blocks(ctx.Hash, ctx.Buffer, whole, count);
  });
}

void Sha1Finish(std::uint8_t* out, Sha1Context& ctx) {
  word_block::Pad(ctx, [&] { Sha1CompressWords(ctx.Hash, ctx.Buffer); });
  word_block::WriteDigest(ctx, out, InfoOf(Algorithm::Sha1).Length.Default);
}
