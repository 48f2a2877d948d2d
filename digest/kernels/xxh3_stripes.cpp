#include "digest/kernels/xxh3_stripes.h"

#include "digest/kernels/byte_order.h"
#include "digest/kernels/xxh3_loop.h"
#include "digest/kernels/xxh3_steps.h"

std::uint32_t Xxh3StripesPortable(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                                  const std::uint8_t* data, std::size_t count) {
  return WalkStripes<xxh3::Accumulate, xxh3::Scramble>(lanes, stripe, data, count);
}
