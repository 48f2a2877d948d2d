#include "digest/kernels/ripemd160_blocks.h"

#include "digest/kernels/ripemd160_steps.h"
#include "digest/kernels/stitch.h"

void Ripemd160Blocks(std::uint32_t (&hash)[5], const std::uint8_t* blocks, std::size_t count) {
  ripemd160::Lane lane(hash);
  stitch::Run(blocks, count, lane);
}
