#include "digest/kernels/arm64/blake3_neon.h"

#include <arm_neon.h>

#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/blake3_lanes.h"

namespace {

struct NeonOps : blake3::FourLanes<NeonOps> {
  using Word = uint32x4_t;

  static Word Add(Word a, Word b) { return vaddq_u32(a, b); }
  static Word Xor(Word a, Word b) { return veorq_u32(a, b); }
  // By 16 a swap of half-words; otherwise a shift and a shift that inserts.
  template <int N>
  static Word Ror(Word x) {
    if constexpr (N == 16) {
      return vreinterpretq_u32_u16(vrev32q_u16(vreinterpretq_u16_u32(x)));
    } else {
      return vsriq_n_u32(vshlq_n_u32(x, 32 - N), x, N);
    }
  }
  static Word Set1(std::uint32_t w) { return vdupq_n_u32(w); }
  static Word Load(const std::uint32_t* words) { return vld1q_u32(words); }

  // Four rows of four words into four columns.
  static void Transpose(Word& r0, Word& r1, Word& r2, Word& r3) {
    const Word t0 = vtrn1q_u32(r0, r1);
    const Word t1 = vtrn2q_u32(r0, r1);
    const Word t2 = vtrn1q_u32(r2, r3);
    const Word t3 = vtrn2q_u32(r2, r3);
    r0 = vreinterpretq_u32_u64(vtrn1q_u64(vreinterpretq_u64_u32(t0), vreinterpretq_u64_u32(t2)));
    r1 = vreinterpretq_u32_u64(vtrn1q_u64(vreinterpretq_u64_u32(t1), vreinterpretq_u64_u32(t3)));
    r2 = vreinterpretq_u32_u64(vtrn2q_u64(vreinterpretq_u64_u32(t0), vreinterpretq_u64_u32(t2)));
    r3 = vreinterpretq_u32_u64(vtrn2q_u64(vreinterpretq_u64_u32(t1), vreinterpretq_u64_u32(t3)));
  }

  // Byte loads, which take any address; the words are little-endian.
  static Word Row(const std::uint8_t* bytes) { return vreinterpretq_u32_u8(vld1q_u8(bytes)); }
  static Word Zero() { return vdupq_n_u32(0); }
  static void Store(std::uint32_t* words, Word w) { vst1q_u32(words, w); }
};

}  // namespace

void Blake3ChunksNeon(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                      const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  blake3::Chunks<NeonOps, Blake3ChunksPortable, 1>(key, flags, counter, chunks, count, cvs);
}

void Blake3ParentsNeon(const std::uint32_t (&key)[8], std::uint32_t flags,
                       const std::uint32_t (*children)[8], std::size_t count,
                       std::uint32_t (*out)[8]) {
  blake3::Parents<NeonOps, Blake3ParentsPortable, 1>(key, flags, children, count, out);
}
