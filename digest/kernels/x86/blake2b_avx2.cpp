// BLAKE2b's rows in AVX2 registers. This file is compiled for AVX2; the
// engine calls it only on processors that have it.

#include <cstring>

#include "digest/kernels/x86/blake2_rows.h"
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Avx2 {
  using Variant = Blake2b;
  using Vector = __m256i;
  using Word = std::uint64_t;

  static Vector Load(const Word* words) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
  }
  static void Store(Word* words, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), v);
  }
  static Vector Set(Word w0, Word w1, Word w2, Word w3) {
    return _mm256_set_epi64x(static_cast<long long>(w3), static_cast<long long>(w2),
                             static_cast<long long>(w1), static_cast<long long>(w0));
  }
  static Vector Add(Vector x, Vector y) { return _mm256_add_epi64(x, y); }
  static Vector Xor(Vector x, Vector y) { return _mm256_xor_si256(x, y); }

  // Rotations by whole bytes are byte shuffles within each word; by 63 the
  // word doubled, with its top bit brought round.
  template <int N>
  static Vector RotateRight(Vector v) {
    if constexpr (N == 32) {
      return _mm256_shuffle_epi32(v, 0xB1);
    } else if constexpr (N == 24) {
      return _mm256_shuffle_epi8(
          v, _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10, 3, 4, 5, 6, 7,
                              0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10));
    } else if constexpr (N == 16) {
      return _mm256_shuffle_epi8(
          v, _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9, 2, 3, 4, 5, 6,
                              7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9));
    } else {
      static_assert(N == 63);
      return _mm256_or_si256(_mm256_srli_epi64(v, 63), _mm256_add_epi64(v, v));
    }
  }
  template <int K>
  static Vector Turn(Vector v) {
    return _mm256_permute4x64_epi64(v, TurnImmediate(K));
  }

  using Message = const std::uint8_t*;
  static Message LoadMessage(const std::uint8_t* block) { return block; }
  template <int Row>
  static StepWords<Avx2> Words(Message block) {
    constexpr const std::array<std::uint8_t, 16>& o = kRowOrder[Row];
    const auto word = [block](int i) {
      Word w;
      std::memcpy(&w, block + sizeof w * i, sizeof w);
      return w;
    };
    return {Set(word(o[0]), word(o[1]), word(o[2]), word(o[3])),
            Set(word(o[4]), word(o[5]), word(o[6]), word(o[7])),
            Set(word(o[8]), word(o[9]), word(o[10]), word(o[11])),
            Set(word(o[12]), word(o[13]), word(o[14]), word(o[15]))};
  }
};

}  // namespace

void Blake2bBlocksAvx2(Blake2bState& state, const std::uint8_t* blocks, std::size_t count) {
  CompressBlocks<Avx2>(state, blocks, count);
}

void Blake2bLastAvx2(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes) {
  CompressLast<Avx2>(state, block, bytes);
}
