#include "digest/kernels/arm64/keccak_sha3.h"

#include <arm_neon.h>

#include "digest/kernels/byte_order.h"
#include "digest/kernels/keccak_permutation.h"

namespace {

// A lane in the low half of a 128-bit register: three-way XOR, rotate and
// XOR, XOR and rotate, and bit clear and XOR are one instruction each.
struct LaneOps {
  using Lane = uint64x2_t;
  // 32 vector registers.
  static constexpr bool kStateInRegisters = true;
  static Lane Xor5(Lane a, Lane b, Lane c, Lane d, Lane e) {
    return veor3q_u64(veor3q_u64(a, b, c), d, e);
  }
  static Lane ThetaD(Lane left, Lane right) { return vrax1q_u64(left, right); }
  template <int N>
  static Lane XorRotl(Lane lane, Lane d) {
    return vxarq_u64(lane, d, (64 - N) % 64);  // XAR rotates right
  }
  static Lane Chi(Lane a, Lane b, Lane c) { return vbcaxq_u64(a, c, b); }
  static Lane XorConstant(Lane lane, std::uint64_t word) {
    return veorq_u64(lane, vdupq_n_u64(word));
  }
};

void Load(const KeccakState& state, uint64x2_t (&lanes)[keccak::kLanes]) {
  for (int i = 0; i < keccak::kLanes; ++i) lanes[i] = vdupq_n_u64(state[i]);
}

void Store(const uint64x2_t (&lanes)[keccak::kLanes], KeccakState& state) {
  for (int i = 0; i < keccak::kLanes; ++i) state[i] = vgetq_lane_u64(lanes[i], 0);
}

}  // namespace

[[gnu::flatten]] void KeccakAbsorbArmSha3(KeccakState& state, const std::uint8_t* blocks,
                                          std::size_t count, std::uint32_t rateBytes) {
  uint64x2_t lanes[keccak::kLanes];
  Load(state, lanes);
  const std::uint32_t rateLanes = rateBytes / 8;
  for (; count != 0; --count, blocks += rateBytes) {
    for (std::uint32_t i = 0; i < keccak::kLanes; ++i) {
      if (i < rateLanes)
        lanes[i] =
            veorq_u64(lanes[i], vdupq_n_u64(byte_order::LoadLittle64(blocks + std::size_t{8} * i)));
    }
    keccak::Permute<LaneOps>(lanes);
  }
  Store(lanes, state);
}
