// BLAKE2b's rows in 256-bit registers with AVX-512's instructions: a
// rotation of every word is one instruction, and each step's message words
// are one permute of the block's two halves. This file is compiled for
// AVX-512; the engine calls it only on processors that have it.

#include "digest/kernels/x86/blake2_rows.h"
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Avx512 {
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
  template <int N>
  static Vector RotateRight(Vector v) {
    return _mm256_ror_epi64(v, N);
  }
  template <int K>
  static Vector Turn(Vector v) {
    return _mm256_permute4x64_epi64(v, TurnImmediate(K));
  }

  // The block's sixteen words in two registers, words 0-7 and 8-15.
  struct Message {
    __m512i low, high;
  };
  static Message LoadMessage(const std::uint8_t* block) {
    return {_mm512_loadu_si512(block), _mm512_loadu_si512(block + 64)};
  }
  // Eight of the sixteen words, o[first] to o[first + 7], in one permute.
  template <int Row, int First>
  static __m512i Pick(const Message& m) {
    constexpr const std::array<std::uint8_t, 16>& o = kRowOrder[Row];
    const __m512i index = _mm512_setr_epi64(o[First], o[First + 1], o[First + 2], o[First + 3],
                                            o[First + 4], o[First + 5], o[First + 6], o[First + 7]);
    return _mm512_permutex2var_epi64(m.low, index, m.high);
  }
  template <int Row>
  static StepWords<Avx512> Words(const Message& m) {
    const __m512i column = Pick<Row, 0>(m);
    const __m512i diagonal = Pick<Row, 8>(m);
    return {_mm512_castsi512_si256(column), _mm512_extracti64x4_epi64(column, 1),
            _mm512_castsi512_si256(diagonal), _mm512_extracti64x4_epi64(diagonal, 1)};
  }
};

}  // namespace

void Blake2bBlocksAvx512(Blake2bState& state, const std::uint8_t* blocks, std::size_t count) {
  CompressBlocks<Avx512>(state, blocks, count);
}

void Blake2bLastAvx512(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes) {
  CompressLast<Avx512>(state, block, bytes);
}
