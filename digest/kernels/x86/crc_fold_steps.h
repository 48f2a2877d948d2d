#pragma once

// CRCs by carry-less-multiply folding. The input is folded 128 bits at a
// time into a few accumulator lanes: moving a lane `d` bits further on is a
// multiplication by x^d, done modulo P by multiplying its two 64-bit halves
// with x^(d+64) mod P and x^d mod P. The last lane is reduced to the CRC
// register.
//
// Two bit orders, each a policy of the one folding below:
// - Reflected (CRC-32, CRC-32C, CRC-64/NVME): every polynomial is
//   bit-reflected, as the register is (digest/kernels/reflected_crc.h); a
//   128-bit load holds the first message bit as its highest power, in its
//   low half. A carry-less product of a 64-bit and a w-bit reflected value,
//   read as a 128-bit one, comes out multiplied by x^(65-w), so the fold
//   multipliers are divided by it to match. A 32-bit register comes out of
//   the last lane by two folds and a Barrett step, a 64-bit one by the
//   table, sixteen bytes from a clear register.
// - Normal (cksum's CRC): the highest power in the highest bit; each load
//   has its bytes reversed, so that the 128-bit value is the message's
//   polynomial as it stands and products need no correction. The last lane
//   goes through the table.
//
// Shared by the 128-bit and the 512-bit kernels, each in a file compiled for
// its instructions; everything here has internal linkage, so that no copy
// built for one instruction set can stand in for another's at link time.

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/reflected_crc.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

// The two multipliers that move a 128-bit lane some distance on: for its
// first 64 bits (the higher powers) and for its second 64 bits.
struct FoldMultipliers {
  std::uint64_t first;
  std::uint64_t second;
};

// `lane` moved on by the distance of `multipliers` (placed as the order
// places the lane's halves), plus `next`.
inline __m128i Fold128(__m128i lane, __m128i multipliers, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, multipliers, 0x00),
                                     _mm_clmulepi64_si128(lane, multipliers, 0x11)),
                       next);
}

inline __m128i LoadAsItLies(const std::uint8_t* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// Sixteen bytes read from offset n keep the last n bytes of a 16-byte load.
constexpr std::array<std::uint8_t, 32> kLastBytesMask = [] {
  std::array<std::uint8_t, 32> mask{};
  for (std::size_t i = 16; i < 32; ++i) mask[i] = 0xFF;
  return mask;
}();

// Below this many bytes the table is as quick as setting up the folding.
constexpr std::uint32_t kFoldMinLength = 16;

// A bit-reflected CRC: register Word, reflected polynomial Poly, and the
// portable kernel (on finished values) that short inputs go to.
template <typename Word_, Word_ Poly, Word_ (*ByTable_)(Word_, const std::uint8_t*, std::uint32_t)>
struct Reflected {
  using Word = Word_;
  static constexpr auto ByTable = ByTable_;
  static constexpr long kWidth = reflected_crc::kWidth<Word>;

  static constexpr Word XPowerModP(long n) { return reflected_crc::XPowerModP(Poly, n); }
  // x^w mod P is P without its top term; x^-1 is (P + 1) / x.
  static_assert(XPowerModP(kWidth) == Poly);
  static_assert(XPowerModP(-1) == static_cast<Word>((Poly << 1) | 1u));

  static constexpr FoldMultipliers FoldBy(long distance) {
    return {XPowerModP(distance + 64 - (65 - kWidth)), XPowerModP(distance - (65 - kWidth))};
  }

  // Message bytes as they lie make a lane.
  static constexpr bool kReversesBytes = false;
  static __m128i Arrange(__m128i bytes) { return bytes; }
  static __m128i Place(FoldMultipliers k) {
    return _mm_set_epi64x(static_cast<long long>(k.second), static_cast<long long>(k.first));
  }

  // The starting register goes into the first message bits, inverted.
  static __m128i StartRegister(Word value) {
    if constexpr (kWidth == 32) {
      return _mm_cvtsi32_si128(static_cast<int>(~value));
    } else {
      return _mm_cvtsi64_si128(static_cast<long long>(~value));
    }
  }

  // The finished CRC of the message folded into `lane`: the register is
  // lane * x^w mod P.
  static Word Reduce(__m128i lane) {
    if constexpr (kWidth == 32) {
      return ReduceBarrett(lane);
    } else {
      alignas(16) std::uint8_t bytes[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes), lane);
      return ByTable(~Word{0}, bytes, sizeof bytes);
    }
  }

  // P in full (33 coefficients, x^32 included), bit-reflected in 33 bits.
  static constexpr std::uint64_t kPolynomial33 = (std::uint64_t{Poly} << 1) | 1u;

  // floor(x^64 / P), bit-reflected in 33 bits: the Barrett multiplier.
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

  static Word ReduceBarrett(__m128i lane) {
    const __m128i low32 = _mm_set_epi64x(0, 0xFFFFFFFF);
    // 128 -> 96 bits: lane * x^32 is its first half times x^96 plus its
    // second half times x^32. 96 -> 64 bits: the first 32 bits times x^64
    // plus the rest. A 64x32 (32x32) product read as 96 (64) bits carries
    // one extra x, hence x^95 and x^63.
    constexpr Word kBy63 = XPowerModP(63);
    constexpr Word kBy95 = XPowerModP(95);
    constexpr std::uint64_t kBarrett = BarrettMultiplier();
    const __m128i folds = _mm_set_epi64x(kBy63, kBy95);
    const __m128i to96 =
        _mm_xor_si128(_mm_srli_si128(lane, 8), _mm_clmulepi64_si128(lane, folds, 0x00));
    const __m128i to64 = _mm_xor_si128(
        _mm_srli_si128(to96, 4), _mm_clmulepi64_si128(_mm_and_si128(to96, low32), folds, 0x10));
    // Barrett: quotient = (first 32 bits * floor(x^64/P)) / x^32, and the
    // remainder is the last 32 bits of to64 minus quotient * P.
    const __m128i barrett =
        _mm_set_epi64x(static_cast<long long>(kPolynomial33), static_cast<long long>(kBarrett));
    const __m128i quotient =
        _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(to64, low32), barrett, 0x00), low32);
    const __m128i remainder = _mm_xor_si128(to64, _mm_clmulepi64_si128(quotient, barrett, 0x10));
    const auto reg =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(_mm_cvtsi128_si64(remainder)) >> 32);
    return ~reg;
  }
};

// The byte shuffle that reverses a 128-bit lane.
inline __m128i ReversedOrder() {
  return _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
inline __m128i ReverseBytes(__m128i lane) { return _mm_shuffle_epi8(lane, ReversedOrder()); }

// A 32-bit CRC in normal bit order on its bare register (no inversions):
// polynomial Poly without its x^32 term, and the portable kernel on
// registers.
template <std::uint32_t Poly,
          std::uint32_t (*ByTable_)(std::uint32_t, const std::uint8_t*, std::uint32_t)>
struct Normal32 {
  using Word = std::uint32_t;
  static constexpr auto ByTable = ByTable_;

  // x^n mod P for n >= 0: bit k is the coefficient of x^k.
  static constexpr Word XPowerModP(long n) {
    Word remainder = 1;
    for (; n > 0; --n)
      remainder = static_cast<Word>(remainder << 1) ^ ((remainder & 0x80000000u) ? Poly : 0u);
    return remainder;
  }
  static_assert(XPowerModP(32) == Poly);

  static constexpr FoldMultipliers FoldBy(long distance) {
    return {XPowerModP(distance + 64), XPowerModP(distance)};
  }

  static constexpr bool kReversesBytes = true;
  static __m128i Arrange(__m128i bytes) { return ReverseBytes(bytes); }
  // The first 64 message bits are the lane's high half.
  static __m128i Place(FoldMultipliers k) {
    return _mm_set_epi64x(static_cast<long long>(k.first), static_cast<long long>(k.second));
  }

  static __m128i StartRegister(Word reg) { return _mm_set_epi32(static_cast<int>(reg), 0, 0, 0); }

  static Word Reduce(__m128i lane) {
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), ReverseBytes(lane));
    return ByTable(0, bytes, sizeof bytes);
  }
};

// The folding itself, in either order.
template <typename Order>
struct Folding {
  using Word = typename Order::Word;

  template <long Distance>
  static __m128i By() {
    constexpr FoldMultipliers kMultipliers = Order::FoldBy(Distance);
    return Order::Place(kMultipliers);
  }
  static __m128i Load(const std::uint8_t* data) { return Order::Arrange(LoadAsItLies(data)); }

  // A last partial block of n bytes moves the lane on by 8n bits only.
  static constexpr std::array<FoldMultipliers, 16> kPartialBlockFolds = [] {
    std::array<FoldMultipliers, 16> folds{};
    for (long bytes = 0; bytes < 16; ++bytes)
      folds[static_cast<std::size_t>(bytes)] = Order::FoldBy(8 * bytes);
    return folds;
  }();

  // Four consecutive lanes folded into the position of the last.
  static __m128i FoldFourIntoOne(__m128i lane0, __m128i lane1, __m128i lane2, __m128i lane3) {
    return Fold128(lane0, By<384>(), Fold128(lane1, By<256>(), Fold128(lane2, By<128>(), lane3)));
  }

  // Folds the rest of the input into `lane` and finishes. At least 16 bytes
  // before `data` are already in the lane, so the last partial block can be
  // read as the end of a 16-byte load that reaches back into them.
  static Word FinishBlocks(__m128i lane, const std::uint8_t* data, std::uint32_t length) {
    const __m128i by128 = By<128>();
    for (; length >= 16; data += 16, length -= 16) lane = Fold128(lane, by128, Load(data));
    if (length > 0) {
      const __m128i partial = Order::Arrange(_mm_and_si128(
          LoadAsItLies(data + length - 16), LoadAsItLies(kLastBytesMask.data() + length)));
      lane = Fold128(lane, Order::Place(kPartialBlockFolds[length]), partial);
    }
    return Order::Reduce(lane);
  }

  // Continues the register's value over length bytes, at least 16.
  static Word Fold128Lanes(Word value, const std::uint8_t* data, std::uint32_t length) {
    const __m128i start = Order::StartRegister(value);
    if (length < 64) return FinishBlocks(_mm_xor_si128(Load(data), start), data + 16, length - 16);
    __m128i lane0 = _mm_xor_si128(Load(data), start);
    __m128i lane1 = Load(data + 16);
    __m128i lane2 = Load(data + 32);
    __m128i lane3 = Load(data + 48);
    const __m128i by512 = By<512>();
    for (data += 64, length -= 64; length >= 64; data += 64, length -= 64) {
      lane0 = Fold128(lane0, by512, Load(data));
      lane1 = Fold128(lane1, by512, Load(data + 16));
      lane2 = Fold128(lane2, by512, Load(data + 32));
      lane3 = Fold128(lane3, by512, Load(data + 48));
    }
    return FinishBlocks(FoldFourIntoOne(lane0, lane1, lane2, lane3), data, length);
  }

  static Word Fold128Kernel(Word value, const std::uint8_t* data, std::uint32_t length) {
    if (length < kFoldMinLength) return Order::ByTable(value, data, length);
    return Fold128Lanes(value, data, length);
  }
};

}  // namespace
