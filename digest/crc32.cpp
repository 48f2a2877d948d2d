#include "digest/crc32.h"

#include "digest/paths/path_table.h"

std::uint32_t Crc32Add(std::uint32_t value, const void* data, std::uint32_t length) {
  return Paths().KernelOf<Algorithm::Crc32>()(value, static_cast<const std::uint8_t*>(data),
                                              length);
}
