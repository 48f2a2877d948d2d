#pragma once

// The 128-bit folding of crc_fold_constants.h as every processor's CRC
// kernels run it: four lanes 512 bits apart, then one, then the last
// partial block and the reduction. Order, a policy of x86/crc_fold_steps.h
// or arm64/crc_fold_pmull.cpp, brings a bit order's constants and the
// vector steps:
//   Lane                              a 128-bit vector
//   LoadAsItLies(p), And(a, b), Xor(a, b)
//   Fold(lane, multipliers, next)     lane moved on by the multipliers'
//                                     distance, plus next
//   Arrange(bytes)                    message bytes as a lane holds them
//   Place(Multipliers)                the multipliers as Fold takes them
//   StartRegister(value), Reduce(lane), ByTable (the portable kernel)
// Everything here has internal linkage, so that no copy built for one
// instruction set can stand in for another's at link time.

#include <cstdint>

#include "digest/kernels/crc_fold_constants.h"

namespace {

template <typename Order>
struct Folding {
  using Word = typename Order::Word;
  using Lane = typename Order::Lane;

  template <long Distance>
  static Lane By() {
    constexpr crc_fold::Multipliers kMultipliers = Order::FoldBy(Distance);
    return Order::Place(kMultipliers);
  }
  static Lane Load(const std::uint8_t* data) { return Order::Arrange(Order::LoadAsItLies(data)); }

  // Four consecutive lanes folded into the position of the last.
  static Lane FoldFourIntoOne(Lane lane0, Lane lane1, Lane lane2, Lane lane3) {
    return Order::Fold(lane0, By<384>(),
                       Order::Fold(lane1, By<256>(), Order::Fold(lane2, By<128>(), lane3)));
  }

  // Folds the rest of the input into `lane` and finishes. At least 16 bytes
  // before `data` are already in the lane, so the last partial block can be
  // read as the end of a 16-byte load that reaches back into them.
  static Word FinishBlocks(Lane lane, const std::uint8_t* data, std::uint32_t length) {
    const Lane by128 = By<128>();
    for (; length >= 16; data += 16, length -= 16) lane = Order::Fold(lane, by128, Load(data));
    if (length > 0) {
      const Lane partial =
          Order::Arrange(Order::And(Order::LoadAsItLies(data + length - 16),
                                    Order::LoadAsItLies(crc_fold::kLastBytesMask.data() + length)));
      lane = Order::Fold(lane, Order::Place(crc_fold::kPartialBlockFolds<Order>[length]), partial);
    }
    return Order::Reduce(lane);
  }

  // Continues the register's value over length bytes, at least 16.
  static Word Fold128Lanes(Word value, const std::uint8_t* data, std::uint32_t length) {
    const Lane start = Order::StartRegister(value);
    if (length < 64) return FinishBlocks(Order::Xor(Load(data), start), data + 16, length - 16);
    Lane lane0 = Order::Xor(Load(data), start);
    Lane lane1 = Load(data + 16);
    Lane lane2 = Load(data + 32);
    Lane lane3 = Load(data + 48);
    const Lane by512 = By<512>();
    for (data += 64, length -= 64; length >= 64; data += 64, length -= 64) {
      lane0 = Order::Fold(lane0, by512, Load(data));
      lane1 = Order::Fold(lane1, by512, Load(data + 16));
      lane2 = Order::Fold(lane2, by512, Load(data + 32));
      lane3 = Order::Fold(lane3, by512, Load(data + 48));
    }
    return FinishBlocks(FoldFourIntoOne(lane0, lane1, lane2, lane3), data, length);
  }

  static Word Fold128Kernel(Word value, const std::uint8_t* data, std::uint32_t length) {
    if (length < crc_fold::kFoldMinLength) return Order::ByTable(value, data, length);
    return Fold128Lanes(value, data, length);
  }
};

}  // namespace
