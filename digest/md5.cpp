#include "digest/md5.h"

#include <cstring>

#include "digest/kernels/byte_order.h"
#include "digest/paths/path_table.h"

void Md5Start(Md5Context& ctx) {
  ctx.Hash[0] = 0x67452301u;
  ctx.Hash[1] = 0xEFCDAB89u;
  ctx.Hash[2] = 0x98BADCFEu;
  ctx.Hash[3] = 0x10325476u;
  ctx.BitCount[0] = 0;
  ctx.BitCount[1] = 0;
}

void Md5Add(Md5Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::uint32_t index = (ctx.BitCount[0] >> 3) & 63u;

  // The count is 64 bits kept as two words: carry out of the low word by hand.
  const std::uint32_t bits = length << 3;
  ctx.BitCount[0] += bits;
  if (ctx.BitCount[0] < bits) ++ctx.BitCount[1];
  ctx.BitCount[1] += length >> 29;

  const std::uint32_t space = 64 - index;
  if (length < space) {
    // An empty Add may come with no buffer at all; memcpy must not see it.
    if (length != 0) std::memcpy(ctx.Buffer + index, bytes, length);
    return;
  }
  const auto blocks = Paths().KernelOf<Algorithm::Md5>();
  std::memcpy(ctx.Buffer + index, bytes, space);
  blocks(ctx.Hash, ctx.Buffer, 1);
  const std::uint32_t whole = (length - space) / 64;
  blocks(ctx.Hash, bytes + space, whole);
  const std::uint32_t done = space + 64 * whole;
  std::memcpy(ctx.Buffer, bytes + done, length - done);
}

void Md5Finish(std::uint8_t* out, Md5Context& ctx) {
  // The length field is taken before the padding advances the count.
  std::uint8_t lengthField[8];
  byte_order::StoreLittle(lengthField, ctx.BitCount, 2);

  std::memset(ctx.PadBlock, 0, sizeof ctx.PadBlock);
  ctx.PadBlock[0] = 0x80;
  const std::uint32_t index = (ctx.BitCount[0] >> 3) & 63u;
  Md5Add(ctx, ctx.PadBlock, index < 56 ? 56 - index : 120 - index);
  Md5Add(ctx, lengthField, sizeof lengthField);

  byte_order::StoreLittle(out, ctx.Hash, 4);
  std::memset(&ctx, 0, sizeof ctx);
}
