#pragma once

// CRC-32 by carry-less-multiply folding. The input is folded 128 bits at a
// time into a few accumulator lanes: moving a lane `d` bits further on is a
// multiplication by x^d, done modulo P by multiplying its two 64-bit halves
// with x^(d+64) mod P and x^d mod P. The last lane is reduced to the 32-bit
// register by two folds and a Barrett step.
//
// Bit order: every polynomial here is bit-reflected, as the CRC register is.
// In a w-bit value bit j is the coefficient of x^(w-1-j), so a 128-bit load
// holds the first message bit as its highest power. A carry-less product of
// a 64-bit and a 32-bit reflected value, read as a 128-bit one, comes out
// multiplied by x^33; the fold multipliers are divided by x^33 to match.
//
// Shared by the 128-bit and the 512-bit kernel, each in a file compiled for
// its instructions; everything here has internal linkage, so that no copy
// built for one instruction set can stand in for another's at link time.

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/crc32_table.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

// x^n mod P, bit-reflected in 32 bits. Steps of x from x^0 are the table's
// reflected shifts; as P's constant term is 1, x is invertible modulo P and n
// may be negative: a step back adds P where needed to make the constant term
// zero, then divides by x.
constexpr std::uint32_t XPowerModP(int n) {
  std::uint32_t remainder = 0x80000000u;
  for (; n > 0; --n)
    remainder = (remainder >> 1) ^ ((remainder & 1u) ? kCrc32ReflectedPolynomial : 0u);
  for (; n < 0; ++n) {
    remainder = (remainder & 0x80000000u) ? ((remainder ^ kCrc32ReflectedPolynomial) << 1) | 1u
                                          : remainder << 1;
  }
  return remainder;
}

constexpr std::uint64_t Reflect(std::uint64_t value, unsigned width) {
  std::uint64_t reflected = 0;
  for (unsigned bit = 0; bit < width; ++bit)
    reflected |= ((value >> bit) & 1u) << (width - 1 - bit);
  return reflected;
}

// P in full (33 coefficients, x^32 included), bit-reflected in 33 bits.
constexpr std::uint64_t kPolynomial33 = (std::uint64_t{kCrc32ReflectedPolynomial} << 1) | 1u;

// floor(x^64 / P), bit-reflected in 33 bits: the Barrett multiplier.
constexpr std::uint64_t BarrettMultiplier() {
  const std::uint64_t divisor = Reflect(kPolynomial33, 33);  // normal bit order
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
  return Reflect(quotient, 33);
}
constexpr std::uint64_t kBarrettMultiplier = BarrettMultiplier();

// x^32 mod P is P without its top term; x^39 mod P is the table entry of the
// byte 0x01 (its one bit is x^7, then shifted by x^32); x^-1 is (P + 1) / x;
// the Barrett multiplier is the one published for this polynomial.
static_assert(XPowerModP(32) == kCrc32ReflectedPolynomial);
static_assert(XPowerModP(39) == 0x77073096u);
static_assert(XPowerModP(-1) == ((kCrc32ReflectedPolynomial << 1) | 1u));
static_assert(kBarrettMultiplier == 0x1F7011641u);

// The two multipliers that move a 128-bit lane `distance` bits on: for its
// first 64 bits (the higher powers) and for its second 64 bits.
struct FoldMultipliers {
  std::uint64_t first;
  std::uint64_t second;
};
constexpr FoldMultipliers FoldBy(int distance) {
  return {XPowerModP(distance + 64 - 33), XPowerModP(distance - 33)};
}

inline __m128i Multipliers(FoldMultipliers k) {
  return _mm_set_epi64x(static_cast<long long>(k.second), static_cast<long long>(k.first));
}

// A last partial block of n bytes moves the lane on by 8n bits only.
constexpr std::array<FoldMultipliers, 16> kPartialBlockFolds = [] {
  std::array<FoldMultipliers, 16> folds{};
  for (int bytes = 0; bytes < 16; ++bytes)
    folds[static_cast<std::size_t>(bytes)] = FoldBy(8 * bytes);
  return folds;
}();

// Sixteen bytes read from offset n keep the last n bytes of a 16-byte load.
constexpr std::array<std::uint8_t, 32> kLastBytesMask = [] {
  std::array<std::uint8_t, 32> mask{};
  for (std::size_t i = 16; i < 32; ++i) mask[i] = 0xFF;
  return mask;
}();

inline __m128i Load128(const std::uint8_t* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// `lane` moved on by the distance of `multipliers`, plus `next`.
inline __m128i Fold128(__m128i lane, __m128i multipliers, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, multipliers, 0x00),
                                     _mm_clmulepi64_si128(lane, multipliers, 0x11)),
                       next);
}

// Four consecutive lanes folded into the position of the last.
inline __m128i FoldFourIntoOne(__m128i lane0, __m128i lane1, __m128i lane2, __m128i lane3) {
  return Fold128(
      lane0, Multipliers(FoldBy(384)),
      Fold128(lane1, Multipliers(FoldBy(256)), Fold128(lane2, Multipliers(FoldBy(128)), lane3)));
}

// The finished CRC of the message folded into `lane`: the register is
// lane * x^32 mod P.
inline std::uint32_t Reduce(__m128i lane) {
  const __m128i low32 = _mm_set_epi64x(0, 0xFFFFFFFF);
  // 128 -> 96 bits: lane * x^32 is its first half times x^96 plus its second
  // half times x^32. 96 -> 64 bits: the first 32 bits times x^64 plus the
  // rest. A 64x32 (32x32) product read as 96 (64) bits carries one extra x,
  // hence x^95 and x^63.
  const __m128i folds = _mm_set_epi64x(XPowerModP(63), XPowerModP(95));
  const __m128i to96 =
      _mm_xor_si128(_mm_srli_si128(lane, 8), _mm_clmulepi64_si128(lane, folds, 0x00));
  const __m128i to64 = _mm_xor_si128(_mm_srli_si128(to96, 4),
                                     _mm_clmulepi64_si128(_mm_and_si128(to96, low32), folds, 0x10));
  // Barrett: quotient = (first 32 bits * floor(x^64/P)) / x^32, and the
  // remainder is the last 32 bits of to64 minus quotient * P.
  const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kPolynomial33),
                                         static_cast<long long>(kBarrettMultiplier));
  const __m128i quotient =
      _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(to64, low32), barrett, 0x00), low32);
  const __m128i remainder = _mm_xor_si128(to64, _mm_clmulepi64_si128(quotient, barrett, 0x10));
  const auto reg =
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(_mm_cvtsi128_si64(remainder)) >> 32);
  return reg ^ 0xFFFFFFFFu;
}

// Folds the rest of the input into `lane` and finishes. At least 16 bytes
// before `data` are already in the lane, so the last partial block can be
// read as the end of a 16-byte load that reaches back into them.
inline std::uint32_t FinishBlocks(__m128i lane, const std::uint8_t* data, std::uint32_t length) {
  const __m128i by128 = Multipliers(FoldBy(128));
  for (; length >= 16; data += 16, length -= 16) lane = Fold128(lane, by128, Load128(data));
  if (length > 0) {
    const __m128i partial =
        _mm_and_si128(Load128(data + length - 16), Load128(kLastBytesMask.data() + length));
    lane = Fold128(lane, Multipliers(kPartialBlockFolds[length]), partial);
  }
  return Reduce(lane);
}

// The starting register goes into the first 32 message bits.
inline __m128i StartRegister(std::uint32_t value) {
  return _mm_cvtsi32_si128(static_cast<int>(value ^ 0xFFFFFFFFu));
}

inline std::uint32_t Fold128Lanes(std::uint32_t value, const std::uint8_t* data,
                                  std::uint32_t length) {
  const __m128i start = StartRegister(value);
  if (length < 64) return FinishBlocks(_mm_xor_si128(Load128(data), start), data + 16, length - 16);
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

// Below this many bytes the table is as quick as setting up the folding.
constexpr std::uint32_t kFoldMinLength = 16;

}  // namespace
