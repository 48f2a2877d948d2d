#include "digest/kernels/arm64/sm3_armsm3.h"

#include <arm_neon.h>

#include "digest/kernels/sm3_rounds.h"

namespace {

// A..D as {D, C, B, A} in the lanes of one register and E..H as {H, G, F,
// E}, the order the round instructions take them in.
uint32x4_t LoadReversed(const std::uint32_t* words) {
  const std::uint32_t lanes[4] = {words[3], words[2], words[1], words[0]};
  return vld1q_u32(lanes);
}

void StoreReversed(uint32x4_t vector, std::uint32_t* words) {
  std::uint32_t lanes[4];
  vst1q_u32(lanes, vector);
  for (int i = 0; i < 4; ++i) words[i] = lanes[3 - i];
}

// Round j, with words holding W_{j - j % 4} .. W_{j - j % 4 + 3} and
// primes the same of W'.
template <int J>
[[gnu::always_inline]] inline void Round(uint32x4_t& abcd, uint32x4_t& efgh, uint32x4_t words,
                                         uint32x4_t primes) {
  const uint32x4_t ss1 = vsm3ss1q_u32(abcd, efgh, vdupq_n_u32(sm3::kRotatedConstants[J]));
  if constexpr (J < 16) {
    abcd = vsm3tt1aq_u32(abcd, ss1, primes, J % 4);
    efgh = vsm3tt2aq_u32(efgh, ss1, words, J % 4);
  } else {
    abcd = vsm3tt1bq_u32(abcd, ss1, primes, J % 4);
    efgh = vsm3tt2bq_u32(efgh, ss1, words, J % 4);
  }
}

}  // namespace

[[gnu::flatten]] void Sm3BlocksArmSm3(std::uint32_t (&hash)[8], const std::uint8_t* blocks,
                                      std::size_t count) {
  uint32x4_t abcd = LoadReversed(hash);
  uint32x4_t efgh = LoadReversed(hash + 4);
  for (; count != 0; --count, blocks += 64) {
    const uint32x4_t startAbcd = abcd;
    const uint32x4_t startEfgh = efgh;
    // w[g] holds W_{4g} .. W_{4g+3}.
    uint32x4_t w[sm3::kExpandedWords / 4];
    for (int g = 0; g < 4; ++g) w[g] = vreinterpretq_u32_u8(vrev32q_u8(vld1q_u8(blocks + 16 * g)));
    sm3::Unrolled(std::make_index_sequence<sm3::kRounds / 4>{}, [&](auto group) {
      constexpr int g = group;
      if constexpr (g >= 3) {
        // W_{4g+4} .. W_{4g+7}, which W' of this group needs, from the four
        // groups before them.
        constexpr int n = g + 1;
        const uint32x4_t partial =
            vsm3partw1q_u32(w[n - 4], vextq_u32(w[n - 3], w[n - 2], 3), w[n - 1]);
        w[n] = vsm3partw2q_u32(partial, vextq_u32(w[n - 2], w[n - 1], 2),
                               vextq_u32(w[n - 4], w[n - 3], 3));
      }
      const uint32x4_t primes = veorq_u32(w[g], w[g + 1]);
      sm3::Unrolled(std::make_index_sequence<4>{},
                    [&](auto i) { Round<4 * g + i>(abcd, efgh, w[g], primes); });
    });
    abcd = veorq_u32(abcd, startAbcd);
    efgh = veorq_u32(efgh, startEfgh);
  }
  StoreReversed(abcd, hash);
  StoreReversed(efgh, hash + 4);
}
