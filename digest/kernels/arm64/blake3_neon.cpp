#include "digest/kernels/arm64/blake3_neon.h"

#include <arm_neon.h>

#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/blake3_lanes.h"

namespace {

struct NeonOps {
  using Word = uint32x4_t;
  static constexpr std::size_t kLanes = 4;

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
  static void LoadMessage(const std::uint8_t* first, std::size_t stride, std::size_t lanes,
                          Word (&m)[16]) {
    for (std::size_t q = 0; q < 4; ++q) {
      Word* words = m + 4 * q;
      for (std::size_t i = 0; i < 4; ++i) {
        words[i] = i < lanes ? vreinterpretq_u32_u8(vld1q_u8(first + i * stride + 16 * q))
                             : vdupq_n_u32(0);
      }
      Transpose(words[0], words[1], words[2], words[3]);
    }
  }

  static void StoreCvs(const Word (&h)[8], std::uint32_t (*out)[8]) {
    Word low[4] = {h[0], h[1], h[2], h[3]};
    Word high[4] = {h[4], h[5], h[6], h[7]};
    Transpose(low[0], low[1], low[2], low[3]);
    Transpose(high[0], high[1], high[2], high[3]);
    for (std::size_t i = 0; i < 4; ++i) {
      vst1q_u32(out[i], low[i]);
      vst1q_u32(out[i] + 4, high[i]);
    }
  }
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
