#include "digest/kernels/x86/keccak_avx512.h"

#include "digest/kernels/keccak_permutation.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

// A lane in the low half of a 128-bit register: every step is one
// instruction, three-input logic for the parities and chi.
struct LaneOps {
  using Lane = __m128i;
  // 32 vector registers.
  static constexpr bool kStateInRegisters = true;
  static Lane Xor5(Lane a, Lane b, Lane c, Lane d, Lane e) {
    return _mm_ternarylogic_epi64(_mm_ternarylogic_epi64(a, b, c, 0x96), d, e, 0x96);
  }
  static Lane ThetaD(Lane left, Lane right) { return _mm_xor_si128(left, _mm_rol_epi64(right, 1)); }
  template <int N>
  static Lane XorRotl(Lane lane, Lane d) {
    if constexpr (N == 0) {
      return _mm_xor_si128(lane, d);
    } else {
      return _mm_rol_epi64(_mm_xor_si128(lane, d), N);
    }
  }
  static Lane Chi(Lane a, Lane b, Lane c) { return _mm_ternarylogic_epi64(a, b, c, 0xD2); }
  static Lane XorConstant(Lane lane, std::uint64_t word) {
    return _mm_xor_si128(lane, FromWord(word));
  }
  static Lane FromWord(std::uint64_t word) {
    return _mm_cvtsi64_si128(static_cast<long long>(word));
  }
  static std::uint64_t ToWord(Lane lane) {
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(lane));
  }
};

}  // namespace

[[gnu::flatten]] void KeccakAbsorbAvx512(KeccakState& state, const std::uint8_t* blocks,
                                         std::size_t count, std::uint32_t rateBytes) {
  keccak::Absorb<LaneOps>(state, blocks, count, rateBytes);
}
