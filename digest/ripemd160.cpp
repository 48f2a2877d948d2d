#include "digest/ripemd160.h"

#include <cstring>

#include "digest/kernels/byte_order.h"
#include "digest/paths/path_table.h"

const std::uint8_t Ripemd160Padding[64] = {0x80};

void Ripemd160Start(Ripemd160Context& ctx) {
  ctx.Hash[0] = 0x67452301u;
  ctx.Hash[1] = 0xEFCDAB89u;
  ctx.Hash[2] = 0x98BADCFEu;
  ctx.Hash[3] = 0x10325476u;
  ctx.Hash[4] = 0xC3D2E1F0u;
  ctx.BitCount = 0;
}

void Ripemd160Add(Ripemd160Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t index = static_cast<std::uint32_t>(ctx.BitCount >> 3) & 63u;
  const std::uint32_t space = 64 - index;
  ctx.BitCount += static_cast<std::uint64_t>(length) * 8;

  if (length >= space) {
    const auto blocks = Paths().KernelOf<Algorithm::Ripemd160>();
    if (index != 0) {
      std::memcpy(ctx.Buffer + index, bytes, space);
      blocks(ctx.Hash, ctx.Buffer, 1);
      bytes += space;
      length -= space;
      index = 0;
    }
    const std::uint32_t whole = length / 64;
    blocks(ctx.Hash, bytes, whole);
    bytes += 64 * std::size_t{whole};
    length -= 64 * whole;
  }
  if (length != 0) std::memcpy(ctx.Buffer + index, bytes, length);
}

void Ripemd160Finish(std::uint8_t* out, Ripemd160Context& ctx) {
  // The length field is taken before the padding advances the count.
  std::uint8_t lengthField[8];
  for (int byte = 0; byte < 8; ++byte) {
    lengthField[byte] = static_cast<std::uint8_t>(ctx.BitCount >> (8 * byte));
  }

  const std::uint32_t index = static_cast<std::uint32_t>(ctx.BitCount >> 3) & 63u;
  Ripemd160Add(ctx, Ripemd160Padding, index < 56 ? 56 - index : 120 - index);
  Ripemd160Add(ctx, lengthField, sizeof lengthField);
  if (out == nullptr) return;

  byte_order::StoreLittle(out, ctx.Hash, 5);
  std::memset(&ctx, 0, sizeof ctx);
}
