// XXH3's stripes on AVX-512: the eight lanes in one register.

#include "digest/kernels/x86/vector_intrinsics.h"
#include "digest/kernels/x86/xxh3_stripes.h"
#include "digest/kernels/xxh3_loop.h"

namespace {

inline void Accumulate(__m512i& lanes, const std::uint8_t* stripe, const std::uint8_t* secret) {
  const __m512i value = _mm512_loadu_si512(stripe);
  const __m512i keyed = _mm512_xor_si512(value, _mm512_loadu_si512(secret));
  const __m512i product =
      _mm512_mul_epu32(keyed, _mm512_shuffle_epi32(keyed, _MM_PERM_ENUM(_MM_SHUFFLE(0, 3, 0, 1))));
  const __m512i swapped = _mm512_shuffle_epi32(value, _MM_PERM_ENUM(_MM_SHUFFLE(1, 0, 3, 2)));
  lanes = _mm512_add_epi64(lanes, _mm512_add_epi64(product, swapped));
}

inline void Scramble(__m512i& lanes) {
  constexpr int kXorOfThree = 0x96;
  const __m512i prime = _mm512_set1_epi32(static_cast<int>(xxhash::kPrime32_1));
  const __m512i key = _mm512_loadu_si512(xxhash::kSecret.data() + xxhash::kScrambleSecret);
  const __m512i lane =
      _mm512_ternarylogic_epi64(lanes, _mm512_srli_epi64(lanes, 47), key, kXorOfThree);
  const __m512i low = _mm512_mul_epu32(lane, prime);
  const __m512i high = _mm512_mul_epu32(_mm512_srli_epi64(lane, 32), prime);
  lanes = _mm512_add_epi64(low, _mm512_slli_epi64(high, 32));
}

}  // namespace

std::uint32_t Xxh3StripesAvx512(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                                const std::uint8_t* data, std::size_t count) {
  __m512i held = _mm512_loadu_si512(lanes);
  stripe = WalkStripes<Accumulate, Scramble>(held, stripe, data, count);
  _mm512_storeu_si512(lanes, held);
  return stripe;
}
