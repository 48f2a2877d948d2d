#include "digest/kernels/md5_blocks.h"

#include "digest/kernels/md5_steps.h"
#include "digest/kernels/stitch.h"

void Md5Blocks(std::uint32_t (&hash)[4], const std::uint8_t* blocks, std::size_t count) {
  md5::Lane lane(hash);
  stitch::Run(blocks, count, lane);
}
