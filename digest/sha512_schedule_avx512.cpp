// The SHA-512 message schedule of eight blocks at once, in AVX-512. This
// file alone is compiled for AVX-512; the engine calls it only on processors
// that have it.

#include "digest/sha512_avx.h"
#include "digest/sha512_schedule.h"
#include "digest/vector_intrinsics.h"

namespace {

constexpr std::size_t kLanes = 8;
constexpr int kXorOfThree = 0x96;  // truth table of x ^ y ^ z for vpternlogq

// Turns eight rows of eight words into eight columns: rows[j] ends up
// holding word j of every former row.
void Transpose(__m512i (&rows)[8]) {
  __m512i pairs[8];  // 64-bit interleave of neighbouring rows
  for (int i = 0; i < 8; i += 2) {
    pairs[i] = _mm512_unpacklo_epi64(rows[i], rows[i + 1]);
    pairs[i + 1] = _mm512_unpackhi_epi64(rows[i], rows[i + 1]);
  }
  __m512i quads[8];  // 128-bit gathering of the pairs of four rows
  for (int half = 0; half < 8; half += 4) {
    for (int odd = 0; odd < 2; ++odd) {
      const __m512i low = pairs[half + odd];
      const __m512i high = pairs[half + odd + 2];
      quads[half + 2 * odd] = _mm512_shuffle_i64x2(low, high, 0x88);
      quads[half + 2 * odd + 1] = _mm512_shuffle_i64x2(low, high, 0xDD);
    }
  }
  // quads[k] holds, for rows 0-3 (k < 4) or 4-7, the words {w, w + 4} with
  // w = 0, 2, 1, 3 for k mod 4 = 0, 1, 2, 3.
  constexpr int kFirstWord[4] = {0, 2, 1, 3};
  for (int k = 0; k < 4; ++k) {
    rows[kFirstWord[k]] = _mm512_shuffle_i64x2(quads[k], quads[k + 4], 0x88);
    rows[kFirstWord[k] + 4] = _mm512_shuffle_i64x2(quads[k], quads[k + 4], 0xDD);
  }
}

// The sixteen message words of up to eight blocks as big-endian values, word
// j of block b in lane b of words[j]. Lanes past count hold zeros.
void LoadBlockWords(const std::uint8_t* blocks, std::size_t count, __m512i (&words)[16]) {
  // Reverses the bytes of each 64-bit lane.
  const __m512i byteSwap =
      _mm512_set_epi64(kByteSwapHigh, kByteSwapLow, kByteSwapHigh, kByteSwapLow, kByteSwapHigh,
                       kByteSwapLow, kByteSwapHigh, kByteSwapLow);
  for (std::size_t half = 0; half < 2; ++half) {
    __m512i rows[8];
    for (std::size_t b = 0; b < kLanes; ++b) {
      rows[b] = b < count ? _mm512_loadu_si512(blocks + b * kSha512BlockBytes + half * 64)
                          : _mm512_setzero_si512();
    }
    Transpose(rows);
    for (std::size_t j = 0; j < 8; ++j)
      words[8 * half + j] = _mm512_shuffle_epi8(rows[j], byteSwap);
  }
}

struct Avx512Ops {
  using Vector = __m512i;
  static constexpr std::size_t Lanes = kLanes;
  static Vector Add(Vector x, Vector y) { return _mm512_add_epi64(x, y); }
  static Vector Xor3(Vector x, Vector y, Vector z) {
    return _mm512_ternarylogic_epi64(x, y, z, kXorOfThree);
  }
  template <int Bits>
  static Vector RotateRight(Vector x) {
    return _mm512_ror_epi64(x, Bits);
  }
  template <int Bits>
  static Vector ShiftRight(Vector x) {
    return _mm512_srli_epi64(x, Bits);
  }
  static Vector Broadcast(std::uint64_t word) {
    return _mm512_set1_epi64(static_cast<long long>(word));
  }
  static void Store(std::uint64_t* out, Vector x) { _mm512_store_si512(out, x); }
  static void LoadWords(const std::uint8_t* blocks, std::size_t count, Vector (&words)[16]) {
    LoadBlockWords(blocks, count, words);
  }
};

}  // namespace

void Sha512ScheduleAvx512(const std::uint8_t* blocks, std::size_t count,
                          std::uint64_t (&out)[80][8]) {
  ScheduleBlocks<Avx512Ops>(blocks, count, out);
}
