#include "digest/kernels/xxhash_stripes.h"

#include <bit>

#include "digest/kernels/byte_order.h"
#include "digest/kernels/xxhash_constants.h"

void Xxh32Stripes(std::uint32_t (&lanes)[4], const std::uint8_t* data, std::size_t count) {
  std::uint32_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
  const auto round = [](std::uint32_t lane, const std::uint8_t* input) {
    lane += byte_order::LoadLittle32(input) * xxhash::kPrime32_2;
    return std::rotl(lane, 13) * xxhash::kPrime32_1;
  };
  for (; count > 0; --count, data += 16) {
    a = round(a, data);
    b = round(b, data + 4);
    c = round(c, data + 8);
    d = round(d, data + 12);
  }
  lanes[0] = a, lanes[1] = b, lanes[2] = c, lanes[3] = d;
}

void Xxh64Stripes(std::uint64_t (&lanes)[4], const std::uint8_t* data, std::size_t count) {
  std::uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
  for (; count > 0; --count, data += 32) {
    a = Xxh64Round(a, byte_order::LoadLittle64(data));
    b = Xxh64Round(b, byte_order::LoadLittle64(data + 8));
    c = Xxh64Round(c, byte_order::LoadLittle64(data + 16));
    d = Xxh64Round(d, byte_order::LoadLittle64(data + 24));
  }
  lanes[0] = a, lanes[1] = b, lanes[2] = c, lanes[3] = d;
}
