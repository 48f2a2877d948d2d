#include "digest/whirlpool_avx512.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/whirlpool_avx512_round.h"

// The S-box is byte 0 of T0, read out once so that it keeps one definition.
alignas(64) const std::array<std::uint8_t, 256> kWhirlpoolSbox = [] {
  std::array<std::uint8_t, 256> sbox{};
  for (std::size_t x = 0; x < sbox.size(); ++x) sbox[x] = static_cast<std::uint8_t>(T0[x] >> 56);
  return sbox;
}();

WHIRLPOOL_AVX512 void WhirlpoolCompressBlocksAvx512(std::uint64_t (&hash)[8],
                                                    const std::uint8_t* blocks, std::size_t count) {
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
