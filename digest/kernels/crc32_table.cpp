#include "digest/kernels/crc32_table.h"

#include "digest/kernels/reflected_crc.h"

constexpr std::array<std::uint32_t, 256> Crc32Table =
    reflected_crc::Table(kCrc32ReflectedPolynomial);
static_assert(Crc32Table[0] == 0 && Crc32Table[1] == 0x77073096u && Crc32Table[255] == 0x2D02EF8Du);

std::uint32_t Crc32ByTable(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return ~reflected_crc::Continue(Crc32Table, ~value, data, length);
}
