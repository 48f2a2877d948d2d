#pragma once

// The constants of CRC folding by carry-less multiplication, for every
// processor's kernels (x86/crc_fold_steps.h, arm64/crc_fold_steps.h). The
// input is folded 128 bits at a time into a few accumulator lanes: moving a
// lane `d` bits further on is a multiplication by x^d, done modulo P by
// multiplying its two 64-bit halves with x^(d+64) mod P and x^d mod P.
//
// Two bit orders:
// - Reflected (CRC-32, CRC-32C, CRC-64/NVME): every polynomial is
//   bit-reflected, as the register is (reflected_crc.h); a 128-bit load
//   holds the first message bit as its highest power, in its low half. A
//   carry-less product of a 64-bit and a w-bit reflected value, read as a
//   128-bit one, comes out multiplied by x^(65-w), so the fold multipliers
//   are divided by it to match.
// - Normal (cksum's CRC): the highest power in the highest bit; each load
//   has its bytes reversed, so that the 128-bit value is the message's
//   polynomial as it stands and products need no correction.

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/normal_crc.h"
#include "digest/kernels/reflected_crc.h"

namespace crc_fold {

// The two multipliers that move a 128-bit lane some distance on: for its
// first 64 bits (the higher powers) and for its second 64 bits.
struct Multipliers {
  std::uint64_t First;
  std::uint64_t Second;
};

// A bit-reflected CRC's register Word and reflected polynomial Poly.
template <typename Word_, Word_ Poly>
struct Reflected {
  using Word = Word_;
  static constexpr bool kReversesBytes = false;
  static constexpr long kWidth = reflected_crc::kWidth<Word>;

  static constexpr Word XPowerModP(long n) { return reflected_crc::XPowerModP(Poly, n); }
  // x^w mod P is P without its top term; x^-1 is (P + 1) / x.
  static_assert(XPowerModP(kWidth) == Poly);
  static_assert(XPowerModP(-1) == static_cast<Word>((Poly << 1) | 1u));

  static constexpr Multipliers FoldBy(long distance) {
    return {XPowerModP(distance + 64 - (65 - kWidth)), XPowerModP(distance - (65 - kWidth))};
  }

  // P in full (33 coefficients, x^32 included), bit-reflected in 33 bits.
  static constexpr std::uint64_t kPolynomial33 = (std::uint64_t{Poly} << 1) | 1u;

  // floor(x^64 / P), bit-reflected in 33 bits: the Barrett multiplier of a
  // 32-bit CRC.
  static constexpr std::uint64_t BarrettMultiplier() {
    const std::uint64_t divisor = reflected_crc::Reflect(kPolynomial33, 33);  // normal bit order
    std::uint64_t remainder = 0;
    std::uint64_t quotient = 0;
    for (int power = 64; power >= 0; --power) {
      remainder = (remainder << 1) | (power == 64 ? 1u : 0u);
      quotient <<= 1;
      if ((remainder >> 32) & 1u) {
        remainder ^= divisor;
        quotient |= 1u;
      }
    }
    return reflected_crc::Reflect(quotient, 33);
  }
};

// A 32-bit CRC in normal bit order on its bare register (no inversions),
// polynomial Poly without its x^32 term.
template <std::uint32_t Poly>
struct Normal32 {
  using Word = std::uint32_t;
  static constexpr bool kReversesBytes = true;

  static constexpr Word XPowerModP(long n) { return normal_crc::XPowerModP(Poly, n); }
  static_assert(XPowerModP(32) == Poly);

  static constexpr Multipliers FoldBy(long distance) {
    return {XPowerModP(distance + 64), XPowerModP(distance)};
  }
};

// A last partial block of n bytes moves the lane on by 8n bits only.
template <typename Order>
inline constexpr std::array<Multipliers, 16> kPartialBlockFolds = [] {
  std::array<Multipliers, 16> folds{};
  for (long bytes = 0; bytes < 16; ++bytes)
    folds[static_cast<std::size_t>(bytes)] = Order::FoldBy(8 * bytes);
  return folds;
}();

// Sixteen bytes read from offset n keep the last n bytes of a 16-byte load.
inline constexpr std::array<std::uint8_t, 32> kLastBytesMask = [] {
  std::array<std::uint8_t, 32> mask{};
  for (std::size_t i = 16; i < 32; ++i) mask[i] = 0xFF;
  return mask;
}();

// Below this many bytes the table is as quick as setting up the folding.
inline constexpr std::uint32_t kFoldMinLength = 16;

}  // namespace crc_fold
