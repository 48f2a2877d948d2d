#pragma once

// Bit-reflected CRCs of 32 and 64 bits by carry-less-multiply folding. The
// input is folded 128 bits at a time into a few accumulator lanes: moving a
// lane `d` bits further on is a multiplication by x^d, done modulo P by
// multiplying its two 64-bit halves with x^(d+64) mod P and x^d mod P. The
// last lane is reduced to the CRC register: a 32-bit one by two folds and a
// Barrett step, a 64-bit one by the table, sixteen bytes from a clear
// register.
//
// Bit order: every polynomial here is bit-reflected, as the CRC register is
// (digest/kernels/reflected_crc.h). A 128-bit load holds the first message
// bit as its highest power. A carry-less product of a 64-bit and a w-bit
// reflected value, read as a 128-bit one, comes out multiplied by
// x^(65-w); the fold multipliers are divided by it to match.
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

inline __m128i Multipliers(FoldMultipliers k) {
  return _mm_set_epi64x(static_cast<long long>(k.second), static_cast<long long>(k.first));
}

inline __m128i Load128(const std::uint8_t* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// `lane` moved on by the distance of `multipliers`, plus `next`.
inline __m128i Fold128(__m128i lane, __m128i multipliers, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, multipliers, 0x00),
                                     _mm_clmulepi64_si128(lane, multipliers, 0x11)),
                       next);
}

// Sixteen bytes read from offset n keep the last n bytes of a 16-byte load.
constexpr std::array<std::uint8_t, 32> kLastBytesMask = [] {
  std::array<std::uint8_t, 32> mask{};
  for (std::size_t i = 16; i < 32; ++i) mask[i] = 0xFF;
  return mask;
}();

// Below this many bytes the table is as quick as setting up the folding.
constexpr std::uint32_t kFoldMinLength = 16;

// One CRC's folding: its register Word, reflected polynomial Poly, and the
// portable kernel short inputs go to.
template <typename Word, Word Poly, Word (*ByTable)(Word, const std::uint8_t*, std::uint32_t)>
struct ReflectedFold {
  static constexpr long kWidth = reflected_crc::kWidth<Word>;

  static constexpr Word XPowerModP(long n) { return reflected_crc::XPowerModP(Poly, n); }
  // x^w mod P is P without its top term; x^-1 is (P + 1) / x.
  static_assert(XPowerModP(kWidth) == Poly);
  static_assert(XPowerModP(-1) == static_cast<Word>((Poly << 1) | 1u));

  static constexpr FoldMultipliers FoldBy(long distance) {
    return {XPowerModP(distance + 64 - (65 - kWidth)), XPowerModP(distance - (65 - kWidth))};
  }

  // A last partial block of n bytes moves the lane on by 8n bits only.
  static constexpr std::array<FoldMultipliers, 16> kPartialBlockFolds = [] {
    std::array<FoldMultipliers, 16> folds{};
    for (long bytes = 0; bytes < 16; ++bytes)
      folds[static_cast<std::size_t>(bytes)] = FoldBy(8 * bytes);
    return folds;
  }();

  // Four consecutive lanes folded into the position of the last.
  static __m128i FoldFourIntoOne(__m128i lane0, __m128i lane1, __m128i lane2, __m128i lane3) {
    return Fold128(
        lane0, Multipliers(FoldBy(384)),
        Fold128(lane1, Multipliers(FoldBy(256)), Fold128(lane2, Multipliers(FoldBy(128)), lane3)));
  }

  // The starting register goes into the first message bits.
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
    const __m128i folds = _mm_set_epi64x(XPowerModP(63), XPowerModP(95));
    const __m128i to96 =
        _mm_xor_si128(_mm_srli_si128(lane, 8), _mm_clmulepi64_si128(lane, folds, 0x00));
    const __m128i to64 = _mm_xor_si128(
        _mm_srli_si128(to96, 4), _mm_clmulepi64_si128(_mm_and_si128(to96, low32), folds, 0x10));
    // Barrett: quotient = (first 32 bits * floor(x^64/P)) / x^32, and the
    // remainder is the last 32 bits of to64 minus quotient * P.
    const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kPolynomial33),
                                           static_cast<long long>(BarrettMultiplier()));
    const __m128i quotient =
        _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(to64, low32), barrett, 0x00), low32);
    const __m128i remainder = _mm_xor_si128(to64, _mm_clmulepi64_si128(quotient, barrett, 0x10));
    const auto reg =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(_mm_cvtsi128_si64(remainder)) >> 32);
    return ~reg;
  }

  // Folds the rest of the input into `lane` and finishes. At least 16 bytes
  // before `data` are already in the lane, so the last partial block can be
  // read as the end of a 16-byte load that reaches back into them.
  static Word FinishBlocks(__m128i lane, const std::uint8_t* data, std::uint32_t length) {
    const __m128i by128 = Multipliers(FoldBy(128));
    for (; length >= 16; data += 16, length -= 16) lane = Fold128(lane, by128, Load128(data));
    if (length > 0) {
      const __m128i partial =
          _mm_and_si128(Load128(data + length - 16), Load128(kLastBytesMask.data() + length));
      lane = Fold128(lane, Multipliers(kPartialBlockFolds[length]), partial);
    }
    return Reduce(lane);
  }

  // Continues the finished CRC `value` over length bytes, at least 16.
  static Word Fold128Lanes(Word value, const std::uint8_t* data, std::uint32_t length) {
    const __m128i start = StartRegister(value);
    if (length < 64)
      return FinishBlocks(_mm_xor_si128(Load128(data), start), data + 16, length - 16);
    __m128i lane0 = _mm_xor_si128(Load128(data), start);
    __m128i lane1 = Load128(data + 16);
    __m128i lane2 = Load128(data + 32);
    __m128i lane3 = Load128(data + 48);
    const __m128i by512 = Multipliers(FoldBy(512));
    for (data += 64, length -= 64; length >= 64; data += 64, length -= 64) {
      lane0 = Fold128(lane0, by512, Load128(data));
      lane1 = Fold128(lane1, by512, Load128(data + 16));
      lane2 = Fold128(lane2, by512, Load128(data + 32));
      lane3 = Fold128(lane3, by512, Load128(data + 48));
    }
    return FinishBlocks(FoldFourIntoOne(lane0, lane1, lane2, lane3), data, length);
  }

  static Word Fold128Kernel(Word value, const std::uint8_t* data, std::uint32_t length) {
    if (length < kFoldMinLength) return ByTable(value, data, length);
    return Fold128Lanes(value, data, length);
  }
};

}  // namespace
