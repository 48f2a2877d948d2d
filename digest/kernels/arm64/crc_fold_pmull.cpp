// CRCs folded 128 bits at a time on PMULL, in both bit orders of
// digest/kernels/crc_fold_constants.h (which says how the folding goes): the
// policies of the folding loop (crc_fold_loop.h). The last lane comes to the
// register by the table, sixteen bytes from a clear register. This file is compiled for the crypto
// extension; the engines call it only on processors that have PMULL.

#include <arm_neon.h>

#include "digest/kernels/arm64/crc_fold.h"
#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_fold_constants.h"
#include "digest/kernels/crc_fold_loop.h"
#include "digest/kernels/crc_tables.h"

namespace {

inline uint64x2_t Halves(std::uint64_t low, std::uint64_t high) {
  return vcombine_u64(vcreate_u64(low), vcreate_u64(high));
}

// The vector steps of crc_fold_loop.h on NEON and PMULL.
struct Neon {
  using Lane = uint64x2_t;
  static Lane LoadAsItLies(const std::uint8_t* data) {
    return vreinterpretq_u64_u8(vld1q_u8(data));
  }
  static Lane And(Lane a, Lane b) { return vandq_u64(a, b); }
  static Lane Xor(Lane a, Lane b) { return veorq_u64(a, b); }
  // The lane's halves each times the multiplier beside it, plus next.
  static Lane Fold(Lane lane, Lane multipliers, Lane next) {
    const poly128_t low = vmull_p64(vgetq_lane_u64(lane, 0), vgetq_lane_u64(multipliers, 0));
    const poly128_t high =
        vmull_high_p64(vreinterpretq_p64_u64(lane), vreinterpretq_p64_u64(multipliers));
    return veorq_u64(veorq_u64(vreinterpretq_u64_p128(low), vreinterpretq_u64_p128(high)), next);
  }
};

// The register of the message folded into `lane`, stored as `bytes` hold
// it, continued from a clear one.
template <typename Word, Word (*ByTable)(Word, const std::uint8_t*, std::uint32_t)>
Word ThroughTable(uint64x2_t bytes, Word clear) {
  std::uint8_t stored[16];
  vst1q_u8(stored, vreinterpretq_u8_u64(bytes));
  return ByTable(clear, stored, sizeof stored);
}

template <typename Word_, Word_ Poly, Word_ (*ByTable_)(Word_, const std::uint8_t*, std::uint32_t)>
struct Reflected : crc_fold::Reflected<Word_, Poly>, Neon {
  using Word = Word_;
  static constexpr auto ByTable = ByTable_;
  static Lane Arrange(Lane bytes) { return bytes; }
  static Lane Place(crc_fold::Multipliers k) { return Halves(k.First, k.Second); }
  // The starting register goes into the first message bits, inverted.
  static Lane StartRegister(Word value) { return Halves(static_cast<Word>(~value), 0); }
  // A clear register is the finished value of all ones.
  static Word Reduce(Lane lane) { return ThroughTable<Word, ByTable>(lane, ~Word{0}); }
};

inline uint64x2_t ReverseBytes(uint64x2_t lane) {
  const uint8x16_t swapped = vrev64q_u8(vreinterpretq_u8_u64(lane));
  return vreinterpretq_u64_u8(vextq_u8(swapped, swapped, 8));
}

template <std::uint32_t Poly,
          std::uint32_t (*ByTable_)(std::uint32_t, const std::uint8_t*, std::uint32_t)>
struct Normal32 : crc_fold::Normal32<Poly>, Neon {
  using Word = std::uint32_t;
  static constexpr auto ByTable = ByTable_;
  static Lane Arrange(Lane bytes) { return ReverseBytes(bytes); }
  // The first 64 message bits are the lane's high half.
  static Lane Place(crc_fold::Multipliers k) { return Halves(k.Second, k.First); }
  static Lane StartRegister(Word reg) { return Halves(0, std::uint64_t{reg} << 32); }
  static Word Reduce(Lane lane) { return ThroughTable<Word, ByTable>(ReverseBytes(lane), 0); }
};

using Crc32 = Reflected<std::uint32_t, kCrc32ReflectedPolynomial, Crc32ByTable>;
using Crc32c = Reflected<std::uint32_t, kCrc32cReflectedPolynomial, Crc32cByTable>;
using Crc64Nvme = Reflected<std::uint64_t, kCrc64NvmeReflectedPolynomial, Crc64NvmeByTable>;
using Cksum = Normal32<kCksumPolynomial, CksumCrcByTable>;

}  // namespace

std::uint32_t Crc32FoldPmull(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Crc32>::Fold128Kernel(value, data, length);
}

std::uint32_t Crc32cFoldPmull(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Crc32c>::Fold128Kernel(value, data, length);
}

std::uint64_t Crc64NvmeFoldPmull(std::uint64_t value, const std::uint8_t* data,
                                 std::uint32_t length) {
  return Folding<Crc64Nvme>::Fold128Kernel(value, data, length);
}

std::uint32_t CksumCrcFoldPmull(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Cksum>::Fold128Kernel(reg, data, length);
}
