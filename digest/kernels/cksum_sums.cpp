#include "digest/kernels/cksum_sums.h"

#include <bit>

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
  // A 16-bit rotation: shifted as the int it widens to, the sum would
  // overflow it.
  for (std::uint32_t i = 0; i < length; ++i)
    sum = static_cast<std::uint16_t>(std::rotr(sum, 1) + data[i]);
  return sum;
}
