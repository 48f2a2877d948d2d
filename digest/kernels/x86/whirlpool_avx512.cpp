// WHIRLPOOL's rounds in one vector register (whirlpool_avx512_round.h), run
// alone. This file is compiled for AVX-512 with VBMI and GFNI; the engine
// calls it only on processors that have them.

#include "digest/kernels/x86/whirlpool_avx512.h"

#include "digest/kernels/whirlpool_tables.h"
#include "digest/kernels/x86/whirlpool_avx512_round.h"

void WhirlpoolBlocksAvx512(std::uint64_t (&hash)[8], const std::uint8_t* blocks,
                           std::size_t count) {
  const Constants k = LoadConstants();
  __m512i chaining = SwapWordBytes(_mm512_loadu_si512(hash));
  for (; count != 0; --count, blocks += 64) {
    const __m512i block = _mm512_loadu_si512(blocks);
    __m512i key = chaining;
    __m512i state = _mm512_xor_si512(block, key);
    for (int r = 1; r <= 10; ++r) {
      const __m512i roundConstant = _mm512_set_epi64(
          0, 0, 0, 0, 0, 0, 0, static_cast<long long>(__builtin_bswap64(RoundConstants[r])));
      key = Round(key, roundConstant, k);
      state = Round(state, key, k);
    }
    chaining = Xor3(chaining, state, block);
  }
  _mm512_storeu_si512(hash, SwapWordBytes(chaining));
}
