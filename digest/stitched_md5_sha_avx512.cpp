// MD5 beside the SHA family: MD5's scalar chain, SHA-1 and the SHA-224/256
// pair on the SHA extensions, and the SHA-384/512 pair as the two lanes of
// one vector, over the same 128-byte blocks. This file is compiled for
// AVX-512 and the SHA extensions; the engines call it only on processors
// that have them.

#include "digest/md5_steps.h"
#include "digest/sha512_pair_lane.h"
#include "digest/sha_ni_lanes.h"
#include "digest/stitch.h"
#include "digest/stitched_blocks.h"

void Md5ShaBlocksAvx512(Md5Context& md5, Sha1Context& sha1, Sha256Context& sha224,
                        Sha256Context& sha256, Sha512Context& sha384, Sha512Context& sha512,
                        const std::uint8_t* blocks, std::size_t count) {
  md5::Lane md5Lane(md5.Hash);
  Sha1NiLane sha1Lane(sha1.Hash);
  std::uint32_t* const sha256Hashes[] = {sha224.Hash, sha256.Hash};
  Sha256NiLane<2> sha256Lane(sha256Hashes);
  alignas(64) Sha512PairLane::Schedules schedules;
  Sha512PairLane sha512Lane(sha384, sha512, blocks, count, schedules);
  stitch::Run(blocks, 2 * count, md5Lane, sha1Lane, sha256Lane, sha512Lane);
}
