// XXH3's stripes on SSE2, which every x86-64 processor has.

#include "digest/kernels/x86/vector_intrinsics.h"
#include "digest/kernels/x86/xxh3_stripes.h"
#include "digest/kernels/xxh3_loop.h"

namespace {

struct Lanes {
  __m128i v[4];
};

inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Each 64-bit lane: its keyed low half times its keyed high half, plus the
// neighbouring lane's plain value.
inline void Accumulate(Lanes& lanes, const std::uint8_t* stripe, const std::uint8_t* secret) {
  for (std::size_t i = 0; i < 4; ++i) {
    const __m128i value = Load(stripe + 16 * i);
    const __m128i keyed = _mm_xor_si128(value, Load(secret + 16 * i));
    const __m128i product = _mm_mul_epu32(keyed, _mm_shuffle_epi32(keyed, _MM_SHUFFLE(0, 3, 0, 1)));
    const __m128i swapped = _mm_shuffle_epi32(value, _MM_SHUFFLE(1, 0, 3, 2));
    lanes.v[i] = _mm_add_epi64(lanes.v[i], _mm_add_epi64(product, swapped));
  }
}

// lane ^= lane >> 47, ^= the key, times a 32-bit prime (as two 32x32 products).
inline void Scramble(Lanes& lanes) {
  const __m128i prime = _mm_set1_epi32(static_cast<int>(xxhash::kPrime32_1));
  for (std::size_t i = 0; i < 4; ++i) {
    __m128i lane = _mm_xor_si128(lanes.v[i], _mm_srli_epi64(lanes.v[i], 47));
    lane = _mm_xor_si128(lane, Load(xxhash::kSecret.data() + xxhash::kScrambleSecret + 16 * i));
    const __m128i low = _mm_mul_epu32(lane, prime);
    const __m128i high = _mm_mul_epu32(_mm_srli_epi64(lane, 32), prime);
    lanes.v[i] = _mm_add_epi64(low, _mm_slli_epi64(high, 32));
  }
}

}  // namespace

std::uint32_t Xxh3StripesSse2(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                              const std::uint8_t* data, std::size_t count) {
  auto* words = reinterpret_cast<__m128i*>(lanes);
  Lanes held;
  for (std::size_t i = 0; i < 4; ++i) held.v[i] = _mm_loadu_si128(words + i);
  stripe = WalkStripes<Accumulate, Scramble>(held, stripe, data, count);
  for (std::size_t i = 0; i < 4; ++i) _mm_storeu_si128(words + i, held.v[i]);
  return stripe;
}
