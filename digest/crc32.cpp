#include "digest/crc32.h"

#include "digest/kernels/crc32_table.h"
#include "digest/kernels/reflected_crc.h"
#include "digest/paths/path_table.h"

namespace {

constexpr auto kCrc32Shifts = reflected_crc::ByteShiftPowers(kCrc32ReflectedPolynomial);

}  // namespace

std::uint32_t Crc32Add(std::uint32_t value, const void* data, std::uint32_t length) {
  return Paths().KernelOf<Algorithm::Crc32>()(value, static_cast<const std::uint8_t*>(data),
                                              length);
}

std::uint32_t Crc32Join(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
  return reflected_crc::Join(kCrc32Shifts, kCrc32ReflectedPolynomial, first, second, secondLength);
}
