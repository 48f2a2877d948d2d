// MD5 beside the SHA family: MD5's scalar chain, SHA-1 and the SHA-224/256
// pair on the SHA extensions, and the SHA-384/512 pair as the two lanes of
// one vector, over the same 128-byte blocks. This file is compiled for
// AVX-512 and the SHA extensions; the engines call it only on processors
// that have them.

#include "digest/kernels/md5_steps.h"
#include "digest/kernels/stitch.h"
#include "digest/kernels/x86/sha512_pair_lane.h"
#include "digest/kernels/x86/sha_ni_lanes.h"
#include "digest/kernels/x86/stitched_avx512.h"

void Md5ShaBlocksAvx512(std::uint32_t (&md5)[4], std::uint32_t (&sha1)[5],
                        std::uint32_t (&sha224)[8], std::uint32_t (&sha256)[8],
                        std::uint64_t (&sha384)[8], std::uint64_t (&sha512)[8],
                        const std::uint8_t* blocks, std::size_t count) {
  md5::Lane md5Lane(md5);
  Sha1NiLane sha1Lane(sha1);
  std::uint32_t* const sha256Hashes[] = {sha224, sha256};
  Sha256NiLane<2> sha256Lane(sha256Hashes);
  alignas(64) Sha512PairLane::Schedules schedules;
  Sha512PairLane sha512Lane(sha384, sha512, blocks, count, schedules);
  stitch::Run(blocks, 2 * count, md5Lane, sha1Lane, sha256Lane, sha512Lane);
}
