// BLAKE2s's rows in SSE registers. This file is compiled for SSE4.1; the
// engine calls it only on processors that have it.

#include <cstring>

#include "digest/kernels/x86/blake2_rows.h"
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Sse41 {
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

  // Rotations by whole bytes are byte shuffles within each word.
  template <int N>
  static Vector RotateRight(Vector v) {
    if constexpr (N == 16) {
      return _mm_shuffle_epi8(v,
                              _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    } else if constexpr (N == 8) {
      return _mm_shuffle_epi8(v,
                              _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
    } else {
      return _mm_or_si128(_mm_srli_epi32(v, N), _mm_slli_epi32(v, 32 - N));
    }
  }
  template <int K>
  static Vector Turn(Vector v) {
    return _mm_shuffle_epi32(v, TurnImmediate(K));
  }

  using Message = const std::uint8_t*;
  static Message LoadMessage(const std::uint8_t* block) { return block; }
  template <int Row>
  static StepWords<Sse41> Words(Message block) {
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

void Blake2sBlocksSse41(Blake2sState& state, const std::uint8_t* blocks, std::size_t count) {
  CompressBlocks<Sse41>(state, blocks, count);
}

void Blake2sLastSse41(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes) {
  CompressLast<Sse41>(state, block, bytes);
}
