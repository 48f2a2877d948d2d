#include "digest/kernels/crc32_table.h"

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t word = n;
    for (int bit = 0; bit < 8; ++bit) {
      word = (word & 1u) ? (word >> 1) ^ kCrc32ReflectedPolynomial : word >> 1;
    }
    table[n] = word;
  }
  return table;
}

}  // namespace

constexpr std::array<std::uint32_t, 256> Crc32Table = MakeCrc32Table();
static_assert(Crc32Table[0] == 0 && Crc32Table[1] == 0x77073096u && Crc32Table[255] == 0x2D02EF8Du);

std::uint32_t Crc32ByTable(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  std::uint32_t reg = value ^ 0xFFFFFFFFu;
  for (std::uint32_t i = 0; i < length; ++i) {
    reg = Crc32Table[(reg ^ data[i]) & 0xFFu] ^ (reg >> 8);
  }
  return reg ^ 0xFFFFFFFFu;
}
