#include "digest/kernels/stitched_blocks.h"

#include "digest/kernels/md5_steps.h"
#include "digest/kernels/ripemd160_steps.h"
#include "digest/kernels/stitch.h"

void Md5Ripemd160Blocks(std::uint32_t (&md5)[4], std::uint32_t (&ripemd160)[5],
                        const std::uint8_t* blocks, std::size_t count) {
  md5::Lane md5Lane(md5);
  ripemd160::Lane ripemd160Lane(ripemd160);
  stitch::Run(blocks, count, md5Lane, ripemd160Lane);
}
