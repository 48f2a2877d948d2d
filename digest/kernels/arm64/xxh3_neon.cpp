// XXH3's stripes on NEON.

#include <arm_neon.h>

#include "digest/kernels/arm64/xxh3_stripes.h"
#include "digest/kernels/xxh3_loop.h"

namespace {

struct Lanes {
  uint64x2_t v[4];
};

inline uint64x2_t Load(const std::uint8_t* p) { return vreinterpretq_u64_u8(vld1q_u8(p)); }

// Each 64-bit lane: its keyed low half times its keyed high half, plus the
// neighbouring lane's plain value.
inline void Accumulate(Lanes& lanes, const std::uint8_t* stripe, const std::uint8_t* secret) {
  for (std::size_t i = 0; i < 4; ++i) {
    const uint64x2_t value = Load(stripe + 16 * i);
    const uint64x2_t keyed = veorq_u64(value, Load(secret + 16 * i));
    const uint64x2_t product = vmull_u32(vmovn_u64(keyed), vshrn_n_u64(keyed, 32));
    const uint64x2_t swapped = vextq_u64(value, value, 1);
    lanes.v[i] = vaddq_u64(lanes.v[i], vaddq_u64(product, swapped));
  }
}

// lane ^= lane >> 47, ^= the key, times a 32-bit prime (as two 32x32 products).
inline void Scramble(Lanes& lanes) {
  const uint32x2_t prime = vdup_n_u32(xxhash::kPrime32_1);
  for (std::size_t i = 0; i < 4; ++i) {
    uint64x2_t lane = veorq_u64(lanes.v[i], vshrq_n_u64(lanes.v[i], 47));
    lane = veorq_u64(lane, Load(xxhash::kSecret.data() + xxhash::kScrambleSecret + 16 * i));
    const uint64x2_t low = vmull_u32(vmovn_u64(lane), prime);
    const uint64x2_t high = vmull_u32(vshrn_n_u64(lane, 32), prime);
    lanes.v[i] = vaddq_u64(low, vshlq_n_u64(high, 32));
  }
}

}  // namespace

std::uint32_t Xxh3StripesNeon(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                              const std::uint8_t* data, std::size_t count) {
  Lanes held;
  for (std::size_t i = 0; i < 4; ++i) held.v[i] = vld1q_u64(lanes + 2 * i);
  stripe = WalkStripes<Accumulate, Scramble>(held, stripe, data, count);
  for (std::size_t i = 0; i < 4; ++i) vst1q_u64(lanes + 2 * i, held.v[i]);
  return stripe;
}
