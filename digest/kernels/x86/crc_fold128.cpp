// The reflected CRCs folded 128 bits at a time. This file is compiled for
// PCLMULQDQ; the engines call it only on processors that have it.

#include "digest/kernels/x86/crc_fold.h"

#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_tables.h"
#include "digest/kernels/x86/crc_fold_steps.h"

namespace {

using Crc32 = Reflected<std::uint32_t, kCrc32ReflectedPolynomial, Crc32ByTable>;
using Crc32c = Reflected<std::uint32_t, kCrc32cReflectedPolynomial, Crc32cByTable>;
using Crc64Nvme = Reflected<std::uint64_t, kCrc64NvmeReflectedPolynomial, Crc64NvmeByTable>;

// x^39 mod P is the table entry of the byte 0x01 (its one bit is x^7, then
// shifted by x^32); the Barrett multipliers are those published for the two
// polynomials.
static_assert(Crc32::XPowerModP(39) == 0x77073096u);
static_assert(Crc32::BarrettMultiplier() == 0x1F7011641u);
static_assert(Crc32c::BarrettMultiplier() == 0x0DEA713F1u);

}  // namespace

std::uint32_t Crc32Fold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Crc32>::Fold128Kernel(value, data, length);
}

std::uint32_t Crc32cFold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Crc32c>::Fold128Kernel(value, data, length);
}

std::uint64_t Crc64NvmeFold128(std::uint64_t value, const std::uint8_t* data,
                               std::uint32_t length) {
  return Folding<Crc64Nvme>::Fold128Kernel(value, data, length);
}
