// BLAKE2s's rows in 128-bit registers with AVX-512's instructions: a
// rotation of every word is one instruction, and a round's message words
// are one permute of the whole block. This file is compiled for AVX-512; the
// engine calls it only on processors that have it.

#include "digest/kernels/x86/blake2_rows.h"
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Avx512 {
  using Variant = Blake2s;
  using Vector = __m128i;
  using Word = std::uint32_t;

  static Vector Load(const Word* words) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
  }
  static void Store(Word* words, Vector v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words), v);
  }
  static Vector Set(Word w0, Word w1, Word w2, Word w3) {
    return _mm_setr_epi32(static_cast<int>(w0), static_cast<int>(w1), static_cast<int>(w2),
                          static_cast<int>(w3));
  }
  static Vector Add(Vector x, Vector y) { return _mm_add_epi32(x, y); }
  static Vector Xor(Vector x, Vector y) { return _mm_xor_si128(x, y); }
  template <int N>
  static Vector RotateRight(Vector v) {
    return _mm_ror_epi32(v, N);
  }
  template <int K>
  static Vector Turn(Vector v) {
    return _mm_shuffle_epi32(v, TurnImmediate(K));
  }

  // The whole block in one register.
  using Message = __m512i;
  static Message LoadMessage(const std::uint8_t* block) { return _mm512_loadu_si512(block); }
  template <int Row>
  static StepWords<Avx512> Words(Message block) {
    constexpr const std::array<std::uint8_t, 16>& o = kRowOrder[Row];
    const __m512i index = _mm512_setr_epi32(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8],
                                            o[9], o[10], o[11], o[12], o[13], o[14], o[15]);
    const __m512i words = _mm512_permutexvar_epi32(index, block);
    return {_mm512_castsi512_si128(words), _mm512_extracti32x4_epi32(words, 1),
            _mm512_extracti32x4_epi32(words, 2), _mm512_extracti32x4_epi32(words, 3)};
  }
};

}  // namespace

void Blake2sBlocksAvx512(Blake2sState& state, const std::uint8_t* blocks, std::size_t count) {
  CompressBlocks<Avx512>(state, blocks, count);
}

void Blake2sLastAvx512(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes) {
  CompressLast<Avx512>(state, block, bytes);
}
