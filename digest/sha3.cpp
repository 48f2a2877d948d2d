#include "digest/sha3.h"

#include <algorithm>
#include <iterator>

#include "digest/kernels/byte_order.h"
#include "digest/paths/path_table.h"

namespace {

constexpr std::uint8_t kSha3Suffix = 0x06;   // the bits 01, then the padding's 1
constexpr std::uint8_t kShakeSuffix = 0x1F;  // the bits 1111, then the padding's 1

void Start(Sha3Context& ctx, std::uint32_t capacityBytes, std::uint32_t outputBytes,
           std::uint8_t suffix) {
  std::fill(std::begin(ctx.State), std::end(ctx.State), 0);
  ctx.RateBytes = sizeof ctx.State - capacityBytes;
  ctx.Fill = 0;
  ctx.OutputBytes = outputBytes;
  ctx.Suffix = suffix;
}

std::uint64_t ByteInLane(std::uint8_t byte, std::uint32_t offset) {
  return std::uint64_t{byte} << (8 * (offset % 8));
}

// XORs length bytes into the state from byte offset on.
void XorBytes(Sha3Context& ctx, std::uint32_t offset, const std::uint8_t* bytes,
              std::uint32_t length) {
  for (; length != 0 && offset % 8 != 0; --length, ++offset)
    ctx.State[offset / 8] ^= ByteInLane(*bytes++, offset);
  for (; length >= 8; length -= 8, offset += 8, bytes += 8)
    ctx.State[offset / 8] ^= byte_order::LoadLittle64(bytes);
  for (; length != 0; --length, ++offset) ctx.State[offset / 8] ^= ByteInLane(*bytes++, offset);
}

// The permutation alone, as the absorbing of a block of zeros.
void Permute(Sha3Context& ctx, decltype(&KeccakAbsorbPortable) absorb) {
  static constexpr std::uint8_t kZeros[sizeof ctx.State] = {};
  absorb(ctx.State, kZeros, 1, ctx.RateBytes);
}

// The first length bytes of the state.
void ReadBytes(const Sha3Context& ctx, std::uint8_t* out, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i)
    out[i] = static_cast<std::uint8_t>(ctx.State[i / 8] >> (8 * (i % 8)));
}

}  // namespace

void Sha3Start(Sha3Context& ctx, std::uint32_t digestBytes) {
  Start(ctx, 2 * digestBytes, digestBytes, kSha3Suffix);
}

void Shake128Start(Sha3Context& ctx, std::uint32_t outputBytes) {
  Start(ctx, 32, outputBytes, kShakeSuffix);
}

void Shake256Start(Sha3Context& ctx, std::uint32_t outputBytes) {
  Start(ctx, 64, outputBytes, kShakeSuffix);
}

void Sha3Add(Sha3Context& ctx, const std::uint8_t* data, std::uint32_t length) {
  const auto absorb = Paths().Kernel<KeccakKernel>();
  const std::uint32_t rate = ctx.RateBytes;
  if (ctx.Fill != 0) {
    const std::uint32_t taken = std::min(length, rate - ctx.Fill);
    XorBytes(ctx, ctx.Fill, data, taken);
    ctx.Fill += taken;
    if (ctx.Fill < rate) return;
    Permute(ctx, absorb);
    ctx.Fill = 0;
    data += taken;
    length -= taken;
  }
  const std::uint32_t whole = length / rate;
  if (whole != 0) absorb(ctx.State, data, whole, rate);
  ctx.Fill = length - whole * rate;
  XorBytes(ctx, 0, data + std::size_t{whole} * rate, ctx.Fill);
}

void Sha3Finish(Sha3Context& ctx, std::uint8_t* out) {
  const auto absorb = Paths().Kernel<KeccakKernel>();
  const std::uint32_t rate = ctx.RateBytes;
  ctx.State[ctx.Fill / 8] ^= ByteInLane(ctx.Suffix, ctx.Fill);
  ctx.State[(rate - 1) / 8] ^= ByteInLane(0x80, rate - 1);
  for (std::uint32_t left = ctx.OutputBytes;; out += rate, left -= rate) {
    Permute(ctx, absorb);
    ReadBytes(ctx, out, std::min(left, rate));
    if (left <= rate) break;
  }
}
