// The SHA-512 message schedule of four blocks at once, in AVX2. This file
// alone is compiled for AVX2; the engine calls it only on processors that
// have it.

#include "digest/sha512_avx.h"
#include "digest/sha512_schedule.h"
#include "digest/vector_intrinsics.h"

namespace {

constexpr std::size_t kLanes = 4;

// Turns four rows of four words into four columns: rows[j] ends up holding
// word j of every former row.
void Transpose(__m256i (&rows)[4]) {
  const __m256i even01 = _mm256_unpacklo_epi64(rows[0], rows[1]);  // words 0 and 2
  const __m256i odd01 = _mm256_unpackhi_epi64(rows[0], rows[1]);   // words 1 and 3
  const __m256i even23 = _mm256_unpacklo_epi64(rows[2], rows[3]);
  const __m256i odd23 = _mm256_unpackhi_epi64(rows[2], rows[3]);
  rows[0] = _mm256_permute2x128_si256(even01, even23, 0x20);
  rows[1] = _mm256_permute2x128_si256(odd01, odd23, 0x20);
  rows[2] = _mm256_permute2x128_si256(even01, even23, 0x31);
  rows[3] = _mm256_permute2x128_si256(odd01, odd23, 0x31);
}

// The sixteen message words of up to four blocks as big-endian values, word
// j of block b in lane b of words[j]. Lanes past count hold zeros.
void LoadBlockWords(const std::uint8_t* blocks, std::size_t count, __m256i (&words)[16]) {
  const __m256i byteSwap =
      _mm256_set_epi64x(kByteSwapHigh, kByteSwapLow, kByteSwapHigh, kByteSwapLow);
  for (std::size_t quarter = 0; quarter < 4; ++quarter) {
    __m256i rows[4];
    for (std::size_t b = 0; b < kLanes; ++b) {
      rows[b] = b < count ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                blocks + b * kSha512BlockBytes + quarter * 32))
                          : _mm256_setzero_si256();
    }
    Transpose(rows);
    for (std::size_t j = 0; j < 4; ++j)
      words[4 * quarter + j] = _mm256_shuffle_epi8(rows[j], byteSwap);
  }
}

struct Avx2Ops {
  using Vector = __m256i;
  static constexpr std::size_t Lanes = kLanes;
  static Vector Add(Vector x, Vector y) { return _mm256_add_epi64(x, y); }
  static Vector Xor3(Vector x, Vector y, Vector z) {
    return _mm256_xor_si256(_mm256_xor_si256(x, y), z);
  }
  // No 64-bit rotation below AVX-512: two shifts.
  template <int Bits>
  static Vector RotateRight(Vector x) {
    return _mm256_or_si256(_mm256_srli_epi64(x, Bits), _mm256_slli_epi64(x, 64 - Bits));
  }
  template <int Bits>
  static Vector ShiftRight(Vector x) {
    return _mm256_srli_epi64(x, Bits);
  }
  static Vector Broadcast(std::uint64_t word) {
    return _mm256_set1_epi64x(static_cast<long long>(word));
  }
  static void Store(std::uint64_t* out, Vector x) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), x);
  }
  static void LoadWords(const std::uint8_t* blocks, std::size_t count, Vector (&words)[16]) {
    LoadBlockWords(blocks, count, words);
  }
};

}  // namespace

void Sha512ScheduleAvx2(const std::uint8_t* blocks, std::size_t count,
                        std::uint64_t (&out)[80][4]) {
  ScheduleBlocks<Avx2Ops>(blocks, count, out);
}
