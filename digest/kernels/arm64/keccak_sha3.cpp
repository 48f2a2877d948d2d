#include "digest/kernels/arm64/keccak_sha3.h"

#include <arm_neon.h>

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
  static Lane XorConstant(Lane lane, std::uint64_t word) { return veorq_u64(lane, FromWord(word)); }
  static Lane FromWord(std::uint64_t word) { return vdupq_n_u64(word); }
  static std::uint64_t ToWord(Lane lane) { return vgetq_lane_u64(lane, 0); }
};

}  // namespace

[[gnu::flatten]] void KeccakAbsorbArmSha3(KeccakState& state, const std::uint8_t* blocks,
                                          std::size_t count, std::uint32_t rateBytes) {
  keccak::Absorb<LaneOps>(state, blocks, count, rateBytes);
}
