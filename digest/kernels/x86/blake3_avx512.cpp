// Compiled for AVX-512 (F, BW, VL, DQ): sixteen inputs at once, one in each
// 32-bit lane, with the rotations in one instruction each.

#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/blake3_lanes.h"
#include "digest/kernels/x86/blake3_lanes_x86.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

struct Avx512Ops {
  using Word = __m512i;
  static constexpr std::size_t kLanes = 16;

  static Word Add(Word a, Word b) { return _mm512_add_epi32(a, b); }
  static Word Xor(Word a, Word b) { return _mm512_xor_si512(a, b); }
  template <int N>
  static Word Ror(Word x) {
    return _mm512_ror_epi32(x, N);
  }
  static Word Set1(std::uint32_t w) { return _mm512_set1_epi32(static_cast<int>(w)); }
  static Word Load(const std::uint32_t* words) { return _mm512_loadu_si512(words); }

  // u[4g + q] holds, in 128-bit quarter k, word 4k + q of rows 4g to 4g + 3
  // (g < groups): the two steps of a transpose within each quarter.
  template <std::size_t Groups>
  static void InterleaveQuarters(const Word* r, Word* u) {
    for (std::size_t g = 0; g < Groups; ++g) {
      const Word t0 = _mm512_unpacklo_epi32(r[4 * g], r[4 * g + 1]);
      const Word t1 = _mm512_unpackhi_epi32(r[4 * g], r[4 * g + 1]);
      const Word t2 = _mm512_unpacklo_epi32(r[4 * g + 2], r[4 * g + 3]);
      const Word t3 = _mm512_unpackhi_epi32(r[4 * g + 2], r[4 * g + 3]);
      u[4 * g] = _mm512_unpacklo_epi64(t0, t2);
      u[4 * g + 1] = _mm512_unpackhi_epi64(t0, t2);
      u[4 * g + 2] = _mm512_unpacklo_epi64(t1, t3);
      u[4 * g + 3] = _mm512_unpackhi_epi64(t1, t3);
    }
  }

  // Word group k of each row placed in its quarter by the loads themselves
  // (a broadcast of 16 bytes, merged under a mask), so that only the
  // transposes within quarters are left to the shuffle units. Lanes past
  // lanes hold whatever the first row left there and read nothing.
  static void LoadMessage(const std::uint8_t* first, std::size_t stride, std::size_t lanes,
                          Word (&m)[16]) {
    for (std::size_t k = 0; k < 4; ++k) {
      // rows[i], quarter g: words 4k to 4k + 3 of row 4g + i.
      Word rows[4];
      for (std::size_t i = 0; i < 4; ++i) {
        auto piece = [&](std::size_t row) {
          return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + row * stride + 16 * k));
        };
        rows[i] = i < lanes ? _mm512_broadcast_i32x4(piece(i)) : _mm512_setzero_si512();
        for (std::size_t g = 1; g < 4 && 4 * g + i < lanes; ++g) {
          rows[i] = _mm512_mask_broadcast_i32x4(rows[i], static_cast<__mmask16>(0xF << (4 * g)),
                                                piece(4 * g + i));
        }
      }
      InterleaveQuarters<1>(rows, m + 4 * k);
    }
  }

  // Two chaining values to a register: the one of lane 4k + q and the next.
  static void StoreCvs(const Word (&h)[8], std::uint32_t (*out)[8]) {
    Word u[8];
    InterleaveQuarters<2>(h, u);
    for (std::size_t q = 0; q < 4; q += 2) {
      const Word p0 = _mm512_shuffle_i32x4(u[q], u[4 + q], 0x44);
      const Word p1 = _mm512_shuffle_i32x4(u[q], u[4 + q], 0xEE);
      const Word n0 = _mm512_shuffle_i32x4(u[q + 1], u[5 + q], 0x44);
      const Word n1 = _mm512_shuffle_i32x4(u[q + 1], u[5 + q], 0xEE);
      _mm512_storeu_si512(out[q], _mm512_shuffle_i32x4(p0, n0, 0x88));
      _mm512_storeu_si512(out[4 + q], _mm512_shuffle_i32x4(p0, n0, 0xDD));
      _mm512_storeu_si512(out[8 + q], _mm512_shuffle_i32x4(p1, n1, 0x88));
      _mm512_storeu_si512(out[12 + q], _mm512_shuffle_i32x4(p1, n1, 0xDD));
    }
  }
};

}  // namespace

void Blake3ChunksAvx512(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                        const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  blake3::Chunks<blake3::Doubled<Avx512Ops>, blake3::Chunks<Avx512Ops, Blake3ChunksPortable, 1>,
                 Avx512Ops::kLanes>(key, flags, counter, chunks, count, cvs);
}

void Blake3ParentsAvx512(const std::uint32_t (&key)[8], std::uint32_t flags,
                         const std::uint32_t (*children)[8], std::size_t count,
                         std::uint32_t (*out)[8]) {
  blake3::Parents<blake3::Doubled<Avx512Ops>, blake3::Parents<Avx512Ops, Blake3ParentsPortable, 1>,
                  Avx512Ops::kLanes>(key, flags, children, count, out);
}
