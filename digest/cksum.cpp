#include "digest/cksum.h"

#include <cstdio>

#include "digest/kernels/byte_order.h"
#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/normal_crc.h"
#include "digest/paths/path_table.h"

namespace {

constexpr auto kCksumShifts = normal_crc::ByteShiftPowers(kCksumPolynomial);

}  // namespace

void CksumCrcStart(CksumCrcContext& ctx) {
  ctx.Register = 0;
  ctx.Length = 0;
}

void CksumCrcAdd(CksumCrcContext& ctx, const void* data, std::uint32_t length) {
  ctx.Register = Paths().KernelOf<Algorithm::CksumCrc>()(
      ctx.Register, static_cast<const std::uint8_t*>(data), length);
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
  ctx.Sum = Paths().KernelOf<Algorithm::SysvSum>()(ctx.Sum, static_cast<const std::uint8_t*>(data),
                                                   length);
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
  ctx.Sum = Paths().KernelOf<Algorithm::BsdSum>()(ctx.Sum, static_cast<const std::uint8_t*>(data),
                                                  length);
  ctx.Length += length;
}

std::uint16_t BsdSumFinish(const BsdSumContext& ctx) { return ctx.Sum; }

void StoreCksumValue(std::uint8_t* out, CksumValue value) {
  byte_order::StoreBig(out, &value.Sum, 1);
  byte_order::StoreBig(out + 4, &value.Length, 1);
}

CksumValue LoadCksumValue(const std::uint8_t* value) {
  return {byte_order::LoadBig32(value), byte_order::LoadBig64(value + 4)};
}

std::optional<CksumLineForm> CksumLineFormOf(Algorithm a) {
  for (const CksumLineForm& form : CksumLineForms) {
    if (form.Id == a) return form;
  }
  return std::nullopt;
}

std::string CksumValueText(const CksumLineForm& form, const std::uint8_t* value) {
  const CksumValue sum = LoadCksumValue(value);
  const std::uint64_t size = sum.Length / form.SizeUnit + (sum.Length % form.SizeUnit != 0);
  char text[48];
  std::snprintf(text, sizeof text, "%0*u %*llu", form.SumDigits, sum.Sum, form.SizeWidth,
                static_cast<unsigned long long>(size));
  return text;
}
