// Compiled for SSE4.1 alone: four inputs at once, one in each 32-bit lane.

#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/blake3_lanes.h"
#include "digest/kernels/x86/blake3_lanes_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Sse41Ops : blake3::FourLanes<Sse41Ops> {
  using Word = __m128i;

  static Word Add(Word a, Word b) { return _mm_add_epi32(a, b); }
  static Word Xor(Word a, Word b) { return _mm_xor_si128(a, b); }
  // Rotations by whole bytes are byte shuffles; the others two shifts.
  template <int N>
  static Word Ror(Word x) {
    if constexpr (N == 16) {
      return _mm_shuffle_epi8(x,
                              _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    } else if constexpr (N == 8) {
      return _mm_shuffle_epi8(x,
                              _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
    } else {
      return _mm_or_si128(_mm_srli_epi32(x, N), _mm_slli_epi32(x, 32 - N));
    }
  }
  static Word Set1(std::uint32_t w) { return _mm_set1_epi32(static_cast<int>(w)); }
  static Word Load(const std::uint32_t* words) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
  }

  // Four rows of four words into four columns.
  static void Transpose(Word& r0, Word& r1, Word& r2, Word& r3) {
    const Word t0 = _mm_unpacklo_epi32(r0, r1);
    const Word t1 = _mm_unpackhi_epi32(r0, r1);
    const Word t2 = _mm_unpacklo_epi32(r2, r3);
    const Word t3 = _mm_unpackhi_epi32(r2, r3);
    r0 = _mm_unpacklo_epi64(t0, t2);
    r1 = _mm_unpackhi_epi64(t0, t2);
    r2 = _mm_unpacklo_epi64(t1, t3);
    r3 = _mm_unpackhi_epi64(t1, t3);
  }

  static Word Row(const std::uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
  static Word Zero() { return _mm_setzero_si128(); }
  static void Store(std::uint32_t* words, Word w) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words), w);
  }
};

}  // namespace

void Blake3ChunksSse41(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                       const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  blake3::Chunks<Sse41Ops, Blake3ChunksPortable, 1>(key, flags, counter, chunks, count, cvs);
}

void Blake3ParentsSse41(const std::uint32_t (&key)[8], std::uint32_t flags,
                        const std::uint32_t (*children)[8], std::size_t count,
                        std::uint32_t (*out)[8]) {
  blake3::Parents<Sse41Ops, Blake3ParentsPortable, 1>(key, flags, children, count, out);
}
