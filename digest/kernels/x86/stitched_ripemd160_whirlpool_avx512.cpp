// RIPEMD-160's two scalar lines beside WHIRLPOOL's rounds in one vector
// register, over the same 64-byte blocks. This file is compiled for AVX-512
// with VBMI and GFNI; the engines call it only on processors that have them.

#include "digest/kernels/ripemd160_steps.h"
#include "digest/kernels/stitch.h"
#include "digest/kernels/whirlpool_tables.h"
#include "digest/kernels/x86/stitched_avx512.h"
#include "digest/kernels/x86/whirlpool_avx512_round.h"

namespace {

// WHIRLPOOL's compression as a lane of stitch.h: steps 2r and 2r + 1 are
// round r + 1 of the key schedule and of the state.
class WhirlpoolLane {
 public:
  static constexpr int kStepsPerPiece = 20;

  explicit WhirlpoolLane(std::uint64_t (&hash)[8])
      : hash_(hash), k_(LoadConstants()), chaining_(SwapWordBytes(_mm512_loadu_si512(hash))) {}
  ~WhirlpoolLane() { _mm512_storeu_si512(hash_, SwapWordBytes(chaining_)); }
  WhirlpoolLane(const WhirlpoolLane&) = delete;
  WhirlpoolLane& operator=(const WhirlpoolLane&) = delete;

  [[gnu::always_inline]] void Begin(const std::uint8_t* block) {
    block_ = _mm512_loadu_si512(block);
    key_ = chaining_;
    state_ = _mm512_xor_si512(block_, key_);
  }

  template <int I>
  [[gnu::always_inline]] void Step() {
    if constexpr (I % 2 == 0) {
      constexpr int kRound = I / 2 + 1;
      const __m512i roundConstant = _mm512_set_epi64(
          0, 0, 0, 0, 0, 0, 0, static_cast<long long>(__builtin_bswap64(RoundConstants[kRound])));
      key_ = Round(key_, roundConstant, k_);
    } else {
      state_ = Round(state_, key_, k_);
    }
  }

  [[gnu::always_inline]] void End() { chaining_ = Xor3(chaining_, state_, block_); }

 private:
  std::uint64_t (&hash_)[8];
  const Constants k_;
  __m512i chaining_;
  __m512i block_;
  __m512i key_;
  __m512i state_;
};

}  // namespace

void Ripemd160WhirlpoolBlocksAvx512(std::uint32_t (&ripemd160)[5], std::uint64_t (&whirlpool)[8],
                                    const std::uint8_t* blocks, std::size_t count) {
  ripemd160::Lane ripemd160Lane(ripemd160);
  WhirlpoolLane whirlpoolLane(whirlpool);
  stitch::Run(blocks, count, ripemd160Lane, whirlpoolLane);
}
