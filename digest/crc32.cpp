#include "digest/crc32.h"

#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_join.h"
#include "digest/paths/path_table.h"

std::uint32_t Crc32Add(std::uint32_t value, const void* data, std::uint32_t length) {
  return Paths().KernelOf<Algorithm::Crc32>()(value, static_cast<const std::uint8_t*>(data),
                                              length);
}

std::uint32_t Crc32Join(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
  return crc_join::Reflected<std::uint32_t, kCrc32ReflectedPolynomial>::Join(first, second,
                                                                             secondLength);
}
