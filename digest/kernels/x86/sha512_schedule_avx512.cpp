// The SHA-512 message schedule of eight blocks at once, in AVX-512. This
// file alone is compiled for AVX-512; the engine calls it only on processors
// that have it.

#include "digest/kernels/x86/sha512_avx.h"
#include "digest/kernels/x86/sha512_schedule.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

constexpr int kXorOfThree = 0x96;  // truth table of x ^ y ^ z for vpternlogq

struct Avx512Ops {
  using Vector = __m512i;
  static constexpr std::size_t Lanes = 8;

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
  static Vector Zero() { return _mm512_setzero_si512(); }
  static Vector LoadRow(const std::uint8_t* bytes) { return _mm512_loadu_si512(bytes); }
  static void Store(std::uint64_t* out, Vector x) { _mm512_store_si512(out, x); }
  static Vector SwapBytes(Vector x) {
    return _mm512_shuffle_epi8(
        x, _mm512_set_epi64(kByteSwapHigh, kByteSwapLow, kByteSwapHigh, kByteSwapLow, kByteSwapHigh,
                            kByteSwapLow, kByteSwapHigh, kByteSwapLow));
  }
  static void Transpose(Vector (&rows)[8]) {
    Vector pairs[8];  // 64-bit interleave of neighbouring rows
    for (int i = 0; i < 8; i += 2) {
      pairs[i] = _mm512_unpacklo_epi64(rows[i], rows[i + 1]);
      pairs[i + 1] = _mm512_unpackhi_epi64(rows[i], rows[i + 1]);
    }
    Vector quads[8];  // 128-bit gathering of the pairs of four rows
    for (int half = 0; half < 8; half += 4) {
      for (int odd = 0; odd < 2; ++odd) {
        const Vector low = pairs[half + odd];
        const Vector high = pairs[half + odd + 2];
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
};

}  // namespace

void Sha512ScheduleAvx512(const std::uint8_t* blocks, std::size_t count,
                          std::uint64_t (&out)[80][8]) noexcept {
  ScheduleBlocks<Avx512Ops>(blocks, count, out);
}
