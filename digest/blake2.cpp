#include "digest/blake2.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "digest/kernels/byte_order.h"
#include "digest/paths/path_table.h"

// The table's block and state of each variant are the kernels'.
static_assert(InfoOf(Algorithm::Blake2b).BlockBytes == kBlake2BlockBytes<Blake2b> &&
              InfoOf(Algorithm::Blake2s).BlockBytes == kBlake2BlockBytes<Blake2s>);
static_assert(InfoOf(Algorithm::Blake2b).State.Bits == 8 * sizeof(Blake2b::Word) &&
              InfoOf(Algorithm::Blake2s).State.Bits == 8 * sizeof(Blake2s::Word));

namespace {

// The parameter block of an unkeyed sequential hash: only its first word
// differs from zero, holding the digest length, fan-out 1 and depth 1.
template <typename Variant>
void Start(Blake2Context<Variant>& ctx, std::uint32_t digestBytes) {
  std::copy(std::begin(Variant::Initial), std::end(Variant::Initial), ctx.State.Hash);
  ctx.State.Hash[0] ^= 0x01010000u | digestBytes;
  ctx.State.Counter[0] = 0;
  ctx.State.Counter[1] = 0;
  ctx.Pending = 0;
  ctx.DigestBytes = digestBytes;
}

// compress is the kernel of the path table (digest/kernels/blake2_compress.h).
template <typename Variant, typename Compress>
void Add(Blake2Context<Variant>& ctx, const void* data, std::uint32_t length, Compress compress) {
  constexpr std::uint32_t block = kBlake2BlockBytes<Variant>;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // An empty Add may come with a null pointer, which memcpy must not see.
  if (length == 0) return;
  if (length <= block - ctx.Pending) {
    std::memcpy(ctx.Buffer + ctx.Pending, bytes, length);
    ctx.Pending += length;
    return;
  }
  // More bytes than Buffer has room for: the block it holds, filled, is not the last.
  if (ctx.Pending != 0) {
    const std::uint32_t space = block - ctx.Pending;
    std::memcpy(ctx.Buffer + ctx.Pending, bytes, space);
    compress(ctx.State, ctx.Buffer, 1, block, false);
    bytes += space;
    length -= space;
  }
  // Of the bytes left (at least one), the last whole or partial block stays.
  const std::uint32_t whole = (length - 1) / block;
  compress(ctx.State, bytes, whole, block, false);
  ctx.Pending = length - whole * block;
  std::memcpy(ctx.Buffer, bytes + std::size_t{whole} * block, ctx.Pending);
}

template <typename Variant, typename Compress>
void Finish(Blake2Context<Variant>& ctx, std::uint8_t* out, Compress compress) {
  std::memset(ctx.Buffer + ctx.Pending, 0, sizeof ctx.Buffer - ctx.Pending);
  compress(ctx.State, ctx.Buffer, 1, ctx.Pending, true);
  std::uint8_t digest[sizeof ctx.State.Hash];
  byte_order::StoreLittle(digest, ctx.State.Hash, std::size(ctx.State.Hash));
  std::memcpy(out, digest, ctx.DigestBytes);
}

}  // namespace

void Blake2bStart(Blake2bContext& ctx, std::uint32_t digestBytes) { Start(ctx, digestBytes); }

void Blake2sStart(Blake2sContext& ctx, std::uint32_t digestBytes) { Start(ctx, digestBytes); }

void Blake2bAdd(Blake2bContext& ctx, const void* data, std::uint32_t length) {
  Add(ctx, data, length, Paths().KernelOf<Algorithm::Blake2b>());
}

void Blake2sAdd(Blake2sContext& ctx, const void* data, std::uint32_t length) {
  Add(ctx, data, length, Paths().KernelOf<Algorithm::Blake2s>());
}

void Blake2bFinish(Blake2bContext& ctx, std::uint8_t* out) {
  Finish(ctx, out, Paths().KernelOf<Algorithm::Blake2b>());
}

void Blake2sFinish(Blake2sContext& ctx, std::uint8_t* out) {
  Finish(ctx, out, Paths().KernelOf<Algorithm::Blake2s>());
}
