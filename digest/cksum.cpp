#include "digest/cksum.h"

#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/normal_crc.h"

namespace {

constexpr auto kCksumShifts = normal_crc::ByteShiftPowers(kCksumPolynomial);

}  // namespace

void CksumCrcStart(CksumCrcContext& ctx) {
  ctx.Register = 0;
  ctx.Length = 0;
}

void CksumCrcAdd(CksumCrcContext& ctx, const void* data, std::uint32_t length) {
  ctx.Register = CksumCrcByTable(ctx.Register, static_cast<const std::uint8_t*>(data), length);
  ctx.Length += length;
}

std::uint32_t CksumCrcFinish(const CksumCrcContext& ctx) {
  // The length as few bytes as hold it, least significant first.
  std::uint8_t length[8];
  std::uint32_t bytes = 0;
  for (std::uint64_t rest = ctx.Length; rest != 0; rest >>= 8)
    length[bytes++] = static_cast<std::uint8_t>(rest);
  return ~CksumCrcByTable(ctx.Register, length, bytes);
}

void CksumCrcJoin(CksumCrcContext& first, const CksumCrcContext& second) {
  first.Register = normal_crc::Join(kCksumShifts, kCksumPolynomial, first.Register, second.Register,
                                    second.Length);
  first.Length += second.Length;
}

void SysvSumStart(SysvSumContext& ctx) {
  ctx.Sum = 0;
  ctx.Length = 0;
}

void SysvSumAdd(SysvSumContext& ctx, const void* data, std::uint32_t length) {
  ctx.Sum = SysvSumBytes(ctx.Sum, static_cast<const std::uint8_t*>(data), length);
  ctx.Length += length;
}

std::uint16_t SysvSumFinish(const SysvSumContext& ctx) {
  const std::uint32_t folded = (ctx.Sum & 0xFFFFu) + (ctx.Sum >> 16);
  return static_cast<std::uint16_t>((folded & 0xFFFFu) + (folded >> 16));
}

void BsdSumStart(BsdSumContext& ctx) {
  ctx.Sum = 0;
  ctx.Length = 0;
}

void BsdSumAdd(BsdSumContext& ctx, const void* data, std::uint32_t length) {
  ctx.Sum = BsdSumBytes(ctx.Sum, static_cast<const std::uint8_t*>(data), length);
  ctx.Length += length;
}

std::uint16_t BsdSumFinish(const BsdSumContext& ctx) { return ctx.Sum; }

std::uint64_t SysvBlocks(std::uint64_t length) { return length / 512 + (length % 512 != 0); }

std::uint64_t BsdBlocks(std::uint64_t length) { return length / 1024 + (length % 1024 != 0); }
