#include "digest/kernels/cksum_sums.h"

#include "digest/kernels/normal_crc.h"

constexpr std::array<std::uint32_t, 256> CksumCrcTable = normal_crc::Table(kCksumPolynomial);
static_assert(CksumCrcTable[1] == kCksumPolynomial && CksumCrcTable[255] == 0xB1F740B4u);

std::uint32_t CksumCrcByTable(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i)
    reg = (reg << 8) ^ CksumCrcTable[(reg >> 24) ^ data[i]];
  return reg;
}

std::uint32_t SysvSumBytes(std::uint32_t sum, const std::uint8_t* data, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) sum += data[i];
  return sum;
}

std::uint16_t BsdSumBytes(std::uint16_t sum, const std::uint8_t* data, std::uint32_t length) {
  // In unsigned arithmetic: the 16-bit sum would widen to a signed int.
  std::uint32_t wide = sum;
  for (std::uint32_t i = 0; i < length; ++i)
    wide = (((wide >> 1) | (wide << 15)) + data[i]) & 0xFFFFu;
  return static_cast<std::uint16_t>(wide);
}
