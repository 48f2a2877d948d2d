// XXH3's stripes on AVX2: the eight lanes in two registers.

#include "digest/kernels/x86/vector_intrinsics.h"
#include "digest/kernels/x86/xxh3_stripes.h"
#include "digest/kernels/xxh3_loop.h"

namespace {

struct Lanes {
  __m256i v[2];
};

inline __m256i Load(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void Accumulate(Lanes& lanes, const std::uint8_t* stripe, const std::uint8_t* secret) {
  for (std::size_t i = 0; i < 2; ++i) {
    const __m256i value = Load(stripe + 32 * i);
    const __m256i keyed = _mm256_xor_si256(value, Load(secret + 32 * i));
    const __m256i product =
        _mm256_mul_epu32(keyed, _mm256_shuffle_epi32(keyed, _MM_SHUFFLE(0, 3, 0, 1)));
    const __m256i swapped = _mm256_shuffle_epi32(value, _MM_SHUFFLE(1, 0, 3, 2));
    lanes.v[i] = _mm256_add_epi64(lanes.v[i], _mm256_add_epi64(product, swapped));
  }
}

inline void Scramble(Lanes& lanes) {
  const __m256i prime = _mm256_set1_epi32(static_cast<int>(xxhash::kPrime32_1));
  for (std::size_t i = 0; i < 2; ++i) {
    __m256i lane = _mm256_xor_si256(lanes.v[i], _mm256_srli_epi64(lanes.v[i], 47));
    lane = _mm256_xor_si256(lane, Load(xxhash::kSecret.data() + xxhash::kScrambleSecret + 32 * i));
    const __m256i low = _mm256_mul_epu32(lane, prime);
    const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(lane, 32), prime);
    lanes.v[i] = _mm256_add_epi64(low, _mm256_slli_epi64(high, 32));
  }
}

}  // namespace

std::uint32_t Xxh3StripesAvx2(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                              const std::uint8_t* data, std::size_t count) {
  auto* words = reinterpret_cast<__m256i*>(lanes);
  Lanes held{{_mm256_loadu_si256(words), _mm256_loadu_si256(words + 1)}};
  stripe = WalkStripes<Accumulate, Scramble>(held, stripe, data, count);
  _mm256_storeu_si256(words, held.v[0]);
  _mm256_storeu_si256(words + 1, held.v[1]);
  return stripe;
}
