// CRC-32 folded 128 bits at a time. This file is compiled for PCLMULQDQ; the
// engine calls it only on processors that have it.

#include "digest/kernels/x86/crc32_fold.h"

#include "digest/kernels/x86/crc32_fold_steps.h"

std::uint32_t Crc32Fold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  if (length < kFoldMinLength) return Crc32ByTable(value, data, length);
  return Fold128Lanes(value, data, length);
}
