#include "digest/kernels/crc_tables.h"

#include "digest/kernels/reflected_crc.h"

static_assert(reflected_crc::Reflect(0x1EDC6F41u, 32) == kCrc32cReflectedPolynomial);
static_assert(reflected_crc::Reflect(0xAD93D23594C93659u, 64) == kCrc64NvmeReflectedPolynomial);

constexpr std::array<std::uint32_t, 256> Crc32cTable =
    reflected_crc::Table(kCrc32cReflectedPolynomial);
constexpr std::array<std::uint64_t, 256> Crc64NvmeTable =
    reflected_crc::Table(kCrc64NvmeReflectedPolynomial);

std::uint32_t Crc32cByTable(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return ~reflected_crc::Continue(Crc32cTable, ~value, data, length);
}

std::uint64_t Crc64NvmeByTable(std::uint64_t value, const std::uint8_t* data,
                               std::uint32_t length) {
  return ~reflected_crc::Continue(Crc64NvmeTable, ~value, data, length);
}
