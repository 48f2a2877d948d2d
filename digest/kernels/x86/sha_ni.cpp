// SHA-1 and SHA-256 on the SHA extensions: each lane of sha_ni_lanes.h run
// alone. This file is compiled for SHA and SSE4.1
// (digest/kernels/x86/CMakeLists.txt); the engines call it only on
// processors that have them.

#include "digest/kernels/x86/sha_ni.h"

#include "digest/kernels/stitch.h"
#include "digest/kernels/x86/sha_ni_lanes.h"

void Sha1CompressBlocksNi(std::uint32_t (&hash)[5], const std::uint8_t* blocks, std::size_t count) {
  Sha1NiLane lane(hash);
  stitch::Run(blocks, count, lane);
}

void Sha256CompressBlocksNi(std::uint32_t (&hash)[8], const std::uint8_t* blocks,
                            std::size_t count) {
  std::uint32_t* const hashes[] = {hash};
  Sha256NiLane<1> lane(hashes);
  stitch::Run(blocks, count, lane);
}

void Sha256CompressBlocksPairNi(std::uint32_t (&first)[8], std::uint32_t (&second)[8],
                                const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t* const hashes[] = {first, second};
  Sha256NiLane<2> lane(hashes);
  stitch::Run(blocks, count, lane);
}
