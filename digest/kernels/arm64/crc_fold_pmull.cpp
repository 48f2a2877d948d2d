// CRCs folded 128 bits at a time on PMULL, in both bit orders of
// digest/kernels/crc_fold_constants.h (which says how the folding goes). The
// last lane comes to the register by the table, sixteen bytes from a clear
// register. This file is compiled for the crypto extension; the engines call
// it only on processors that have PMULL.

#include <arm_neon.h>

#include "digest/kernels/arm64/crc_fold.h"
#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_fold_constants.h"
#include "digest/kernels/crc_tables.h"

namespace {

using crc_fold::kFoldMinLength;
using crc_fold::kLastBytesMask;

inline uint64x2_t Halves(std::uint64_t low, std::uint64_t high) {
  return vcombine_u64(vcreate_u64(low), vcreate_u64(high));
}

inline uint64x2_t LoadAsItLies(const std::uint8_t* data) {
  return vreinterpretq_u64_u8(vld1q_u8(data));
}

// `lane` moved on by the distance of `multipliers` (placed as the order
// places the lane's halves), plus `next`.
inline uint64x2_t Fold128(uint64x2_t lane, uint64x2_t multipliers, uint64x2_t next) {
  const poly128_t low = vmull_p64(vgetq_lane_u64(lane, 0), vgetq_lane_u64(multipliers, 0));
  const poly128_t high =
      vmull_high_p64(vreinterpretq_p64_u64(lane), vreinterpretq_p64_u64(multipliers));
  return veorq_u64(veorq_u64(vreinterpretq_u64_p128(low), vreinterpretq_u64_p128(high)), next);
}

// The register of the message folded into `lane`, stored as `bytes` hold
// it, continued from a clear one.
template <typename Word, Word (*ByTable)(Word, const std::uint8_t*, std::uint32_t)>
Word ThroughTable(uint64x2_t bytes, Word clear) {
  std::uint8_t stored[16];
  vst1q_u8(stored, vreinterpretq_u8_u64(bytes));
  return ByTable(clear, stored, sizeof stored);
}

template <typename Word_, Word_ Poly, Word_ (*ByTable_)(Word_, const std::uint8_t*, std::uint32_t)>
struct Reflected : crc_fold::Reflected<Word_, Poly> {
  using Word = Word_;
  static constexpr auto ByTable = ByTable_;
  static uint64x2_t Arrange(uint64x2_t bytes) { return bytes; }
  static uint64x2_t Place(crc_fold::Multipliers k) { return Halves(k.First, k.Second); }
  // The starting register goes into the first message bits, inverted.
  static uint64x2_t StartRegister(Word value) { return Halves(static_cast<Word>(~value), 0); }
  // A clear register is the finished value of all ones.
  static Word Reduce(uint64x2_t lane) { return ThroughTable<Word, ByTable>(lane, ~Word{0}); }
};

inline uint64x2_t ReverseBytes(uint64x2_t lane) {
  const uint8x16_t swapped = vrev64q_u8(vreinterpretq_u8_u64(lane));
  return vreinterpretq_u64_u8(vextq_u8(swapped, swapped, 8));
}

template <std::uint32_t Poly,
          std::uint32_t (*ByTable_)(std::uint32_t, const std::uint8_t*, std::uint32_t)>
struct Normal32 : crc_fold::Normal32<Poly> {
  using Word = std::uint32_t;
  static constexpr auto ByTable = ByTable_;
  static uint64x2_t Arrange(uint64x2_t bytes) { return ReverseBytes(bytes); }
  // The first 64 message bits are the lane's high half.
  static uint64x2_t Place(crc_fold::Multipliers k) { return Halves(k.Second, k.First); }
  static uint64x2_t StartRegister(Word reg) { return Halves(0, std::uint64_t{reg} << 32); }
  static Word Reduce(uint64x2_t lane) { return ThroughTable<Word, ByTable>(ReverseBytes(lane), 0); }
};

template <typename Order>
struct Folding {
  using Word = typename Order::Word;

  template <long Distance>
  static uint64x2_t By() {
    constexpr crc_fold::Multipliers kMultipliers = Order::FoldBy(Distance);
    return Order::Place(kMultipliers);
  }
  static uint64x2_t Load(const std::uint8_t* data) { return Order::Arrange(LoadAsItLies(data)); }

  // Folds the rest of the input into `lane` and finishes. At least 16 bytes
  // before `data` are already in the lane, so the last partial block can be
  // read as the end of a 16-byte load that reaches back into them.
  static Word FinishBlocks(uint64x2_t lane, const std::uint8_t* data, std::uint32_t length) {
    const uint64x2_t by128 = By<128>();
    for (; length >= 16; data += 16, length -= 16) lane = Fold128(lane, by128, Load(data));
    if (length > 0) {
      const uint64x2_t partial = Order::Arrange(vandq_u64(
          LoadAsItLies(data + length - 16), LoadAsItLies(kLastBytesMask.data() + length)));
      lane = Fold128(lane, Order::Place(crc_fold::kPartialBlockFolds<Order>[length]), partial);
    }
    return Order::Reduce(lane);
  }

  static Word Kernel(Word value, const std::uint8_t* data, std::uint32_t length) {
    if (length < kFoldMinLength) return Order::ByTable(value, data, length);
    const uint64x2_t start = Order::StartRegister(value);
    if (length < 64) return FinishBlocks(veorq_u64(Load(data), start), data + 16, length - 16);
    uint64x2_t lane0 = veorq_u64(Load(data), start);
    uint64x2_t lane1 = Load(data + 16);
    uint64x2_t lane2 = Load(data + 32);
    uint64x2_t lane3 = Load(data + 48);
    const uint64x2_t by512 = By<512>();
    for (data += 64, length -= 64; length >= 64; data += 64, length -= 64) {
      lane0 = Fold128(lane0, by512, Load(data));
      lane1 = Fold128(lane1, by512, Load(data + 16));
      lane2 = Fold128(lane2, by512, Load(data + 32));
      lane3 = Fold128(lane3, by512, Load(data + 48));
    }
    const uint64x2_t lane =
        Fold128(lane0, By<384>(), Fold128(lane1, By<256>(), Fold128(lane2, By<128>(), lane3)));
    return FinishBlocks(lane, data, length);
  }
};

using Crc32 = Reflected<std::uint32_t, kCrc32ReflectedPolynomial, Crc32ByTable>;
using Crc32c = Reflected<std::uint32_t, kCrc32cReflectedPolynomial, Crc32cByTable>;
using Crc64Nvme = Reflected<std::uint64_t, kCrc64NvmeReflectedPolynomial, Crc64NvmeByTable>;
using Cksum = Normal32<kCksumPolynomial, CksumCrcByTable>;

}  // namespace

std::uint32_t Crc32FoldPmull(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Crc32>::Kernel(value, data, length);
}

std::uint32_t Crc32cFoldPmull(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Crc32c>::Kernel(value, data, length);
}

std::uint64_t Crc64NvmeFoldPmull(std::uint64_t value, const std::uint8_t* data,
                                 std::uint32_t length) {
  return Folding<Crc64Nvme>::Kernel(value, data, length);
}

std::uint32_t CksumCrcFoldPmull(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length) {
  return Folding<Cksum>::Kernel(reg, data, length);
}
