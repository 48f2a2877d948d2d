#include "digest/crc32c_crc64nvme.h"

#include "digest/kernels/crc_tables.h"
#include "digest/kernels/reflected_crc.h"
#include "digest/paths/path_table.h"

namespace {

constexpr auto kCrc32cShifts = reflected_crc::ByteShiftPowers(kCrc32cReflectedPolynomial);
constexpr auto kCrc64NvmeShifts = reflected_crc::ByteShiftPowers(kCrc64NvmeReflectedPolynomial);

}  // namespace

std::uint32_t Crc32cAdd(std::uint32_t value, const void* data, std::uint32_t length) {
  return Paths().KernelOf<Algorithm::Crc32c>()(value, static_cast<const std::uint8_t*>(data),
                                               length);
}

std::uint32_t Crc32cJoin(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
  return reflected_crc::Join(kCrc32cShifts, kCrc32cReflectedPolynomial, first, second,
                             secondLength);
}

std::uint64_t Crc64NvmeAdd(std::uint64_t value, const void* data, std::uint32_t length) {
  return Paths().KernelOf<Algorithm::Crc64Nvme>()(value, static_cast<const std::uint8_t*>(data),
                                                  length);
}

std::uint64_t Crc64NvmeJoin(std::uint64_t first, std::uint64_t second, std::uint64_t secondLength) {
  return reflected_crc::Join(kCrc64NvmeShifts, kCrc64NvmeReflectedPolynomial, first, second,
                             secondLength);
}
