// CRC-32C by the CRC32 instruction. This file is compiled for SSE4.2; the
// engine calls it only on processors that have it.

#include "digest/kernels/x86/crc32c_sse42.h"

#include <cstring>

#include "digest/kernels/x86/vector_intrinsics.h"

std::uint32_t Crc32cSse42(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  std::uint64_t reg = ~value;
  for (; length >= 8; data += 8, length -= 8) {
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    reg = _mm_crc32_u64(reg, word);
  }
  auto reg32 = static_cast<std::uint32_t>(reg);
  for (; length > 0; ++data, --length) reg32 = _mm_crc32_u8(reg32, *data);
  return ~reg32;
}
