// The SHA-512 message schedule of four blocks at once, in AVX2. This file
// alone is compiled for AVX2; the engine calls it only on processors that
// have it.

#include "digest/kernels/x86/sha512_avx.h"
#include "digest/kernels/x86/sha512_schedule.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

// Supplies the vector operations that ScheduleBlocks is written over, with four 64-bit lanes, one
// per block. It holds no state.
struct Avx2Ops {
  using Vector = __m256i;
  static constexpr std::size_t Lanes = 4;

  static Vector Add(Vector x, Vector y) { return _mm256_add_epi64(x, y); }
  static Vector Xor3(Vector x, Vector y, Vector z) {
    return _mm256_xor_si256(_mm256_xor_si256(x, y), z);
  }
  // No 64-bit rotation below AVX-512: two shifts.
  template <int Bits>
  static Vector RotateRight(Vector x) {
    // The two parts share no bit, so the or joins them: for Bits = 19 the low 19 bits reach the
    // top through a left shift by 45.
    return _mm256_or_si256(_mm256_srli_epi64(x, Bits), _mm256_slli_epi64(x, 64 - Bits));
  }
  template <int Bits>
  static Vector ShiftRight(Vector x) {
    return _mm256_srli_epi64(x, Bits);
  }
  static Vector Broadcast(std::uint64_t word) {
    return _mm256_set1_epi64x(static_cast<long long>(word));
  }
  static Vector Zero() { return _mm256_setzero_si256(); }
  static Vector LoadRow(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  }
  static void Store(std::uint64_t* out, Vector x) {
    // The aligned store needs a 32-byte boundary; rows of four words are 32 bytes, so an aligned
    // table keeps each row on one.
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), x);
  }
  static Vector SwapBytes(Vector x) {
    // The shuffle indexes within each 128-bit half, hence the pair of masks given twice.
    return _mm256_shuffle_epi8(
        x, _mm256_set_epi64x(kByteSwapHigh, kByteSwapLow, kByteSwapHigh, kByteSwapLow));
  }
  static void Transpose(Vector (&rows)[4]) {
    const Vector even01 = _mm256_unpacklo_epi64(rows[0], rows[1]);  // words 0 and 2
    const Vector odd01 = _mm256_unpackhi_epi64(rows[0], rows[1]);   // words 1 and 3
    const Vector even23 = _mm256_unpacklo_epi64(rows[2], rows[3]);
    const Vector odd23 = _mm256_unpackhi_epi64(rows[2], rows[3]);
    // 0x20 joins the low halves, giving word 0 of rows 0 to 3; 0x31 joins the high halves, giving
    // words 2 and 3.
    rows[0] = _mm256_permute2x128_si256(even01, even23, 0x20);
    rows[1] = _mm256_permute2x128_si256(odd01, odd23, 0x20);
    rows[2] = _mm256_permute2x128_si256(even01, even23, 0x31);
    rows[3] = _mm256_permute2x128_si256(odd01, odd23, 0x31);
  }
};

}  // namespace

void Sha512ScheduleAvx2(const std::uint8_t* blocks, std::size_t count,
                        std::uint64_t (&out)[80][4]) noexcept {
  // At most four blocks are read, even if count is larger.
  ScheduleBlocks<Avx2Ops>(blocks, count, out);
}
