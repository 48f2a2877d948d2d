// Compiled for AVX2: eight inputs at once, one in each 32-bit lane.

#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/blake3_lanes.h"
#include "digest/kernels/x86/blake3_lanes_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Avx2Ops {
  using Word = __m256i;
  static constexpr std::size_t kLanes = 8;

  static Word Add(Word a, Word b) { return _mm256_add_epi32(a, b); }
  static Word Xor(Word a, Word b) { return _mm256_xor_si256(a, b); }
  // Rotations by whole bytes are byte shuffles; the others two shifts.
  template <int N>
  static Word Ror(Word x) {
    if constexpr (N == 16) {
      return _mm256_shuffle_epi8(
          x, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6,
                              7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    } else if constexpr (N == 8) {
      return _mm256_shuffle_epi8(
          x, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3, 0, 5,
                              6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
    } else {
      return _mm256_or_si256(_mm256_srli_epi32(x, N), _mm256_slli_epi32(x, 32 - N));
    }
  }
  static Word Set1(std::uint32_t w) { return _mm256_set1_epi32(static_cast<int>(w)); }
  static Word Load(const std::uint32_t* words) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
  }

  // Eight rows of eight words into eight columns.
  static void Transpose(Word (&r)[8]) {
    Word t[8];
    for (std::size_t i = 0; i < 8; i += 2) {
      t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
      t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    // u[4g + q]: in 128-bit half k, word 4k + q of rows 4g to 4g + 3.
    Word u[8];
    for (std::size_t g = 0; g < 2; ++g) {
      u[4 * g] = _mm256_unpacklo_epi64(t[4 * g], t[4 * g + 2]);
      u[4 * g + 1] = _mm256_unpackhi_epi64(t[4 * g], t[4 * g + 2]);
      u[4 * g + 2] = _mm256_unpacklo_epi64(t[4 * g + 1], t[4 * g + 3]);
      u[4 * g + 3] = _mm256_unpackhi_epi64(t[4 * g + 1], t[4 * g + 3]);
    }
    for (std::size_t q = 0; q < 4; ++q) {
      r[q] = _mm256_permute2x128_si256(u[q], u[4 + q], 0x20);
      r[4 + q] = _mm256_permute2x128_si256(u[q], u[4 + q], 0x31);
    }
  }

  static void LoadMessage(const std::uint8_t* first, std::size_t stride, std::size_t lanes,
                          Word (&m)[16]) {
    for (std::size_t half = 0; half < 2; ++half) {
      Word rows[8];
      for (std::size_t i = 0; i < 8; ++i) {
        rows[i] = i < lanes ? _mm256_loadu_si256(
                                  reinterpret_cast<const __m256i*>(first + i * stride + 32 * half))
                            : _mm256_setzero_si256();
      }
      Transpose(rows);
      for (std::size_t w = 0; w < 8; ++w) m[8 * half + w] = rows[w];
    }
  }

  static void StoreCvs(const Word (&h)[8], std::uint32_t (*out)[8]) {
    Word rows[8];
    for (std::size_t w = 0; w < 8; ++w) rows[w] = h[w];
    Transpose(rows);
    for (std::size_t i = 0; i < 8; ++i)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[i]), rows[i]);
  }
};

}  // namespace

void Blake3ChunksAvx2(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                      const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  blake3::Chunks<blake3::Doubled<Avx2Ops>, blake3::Chunks<Avx2Ops, Blake3ChunksPortable, 1>,
                 Avx2Ops::kLanes>(key, flags, counter, chunks, count, cvs);
}

void Blake3ParentsAvx2(const std::uint32_t (&key)[8], std::uint32_t flags,
                       const std::uint32_t (*children)[8], std::size_t count,
                       std::uint32_t (*out)[8]) {
  blake3::Parents<blake3::Doubled<Avx2Ops>, blake3::Parents<Avx2Ops, Blake3ParentsPortable, 1>,
                  Avx2Ops::kLanes>(key, flags, children, count, out);
}
