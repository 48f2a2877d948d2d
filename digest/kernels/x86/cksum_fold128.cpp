// cksum's CRC folded 128 bits at a time. This file is compiled for
// PCLMULQDQ and SSSE3; the engine calls it only on processors that have
// them.

#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/x86/crc_fold.h"
#include "digest/kernels/x86/crc_fold_steps.h"

std::uint32_t CksumCrcFold128(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Normal32<kCksumPolynomial, CksumCrcByTable>>::Fold128Kernel(reg, data, length);
}
