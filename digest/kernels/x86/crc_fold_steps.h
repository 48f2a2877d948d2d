#pragma once

// CRCs by carry-less-multiply folding on PCLMULQDQ and VPCLMULQDQ, in both
// bit orders of digest/kernels/crc_fold_constants.h (which says how the
// folding goes): the policies of the folding loop (crc_fold_loop.h). The last lane comes to the
// register of a reflected 32-bit CRC by two folds and a Barrett step; of the others, by the table,
// sixteen bytes from a clear register.
//
// Shared by the 128-bit and the 512-bit kernels, each in a file compiled for
// its instructions; everything here has internal linkage, so that no copy
// built for one instruction set can stand in for another's at link time.

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/crc_fold_constants.h"
#include "digest/kernels/crc_fold_loop.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

// The vector steps of crc_fold_loop.h on SSE and PCLMULQDQ.
struct Sse {
  using Lane = __m128i;
  static Lane LoadAsItLies(const std::uint8_t* data) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  }
  static Lane And(Lane a, Lane b) { return _mm_and_si128(a, b); }
  static Lane Xor(Lane a, Lane b) { return _mm_xor_si128(a, b); }
  // The lane's halves each times the multiplier beside it, plus next.
  static Lane Fold(Lane lane, Lane multipliers, Lane next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, multipliers, 0x00),
                                       _mm_clmulepi64_si128(lane, multipliers, 0x11)),
                         next);
  }
};

// A bit-reflected CRC: register Word, reflected polynomial Poly, and the
// portable kernel (on finished values) that short inputs go to.
template <typename Word_, Word_ Poly, Word_ (*ByTable_)(Word_, const std::uint8_t*, std::uint32_t)>
struct Reflected : crc_fold::Reflected<Word_, Poly>, Sse {
  using Base = crc_fold::Reflected<Word_, Poly>;
  using Word = Word_;
  using Base::kWidth;
  using Base::XPowerModP;
  static constexpr auto ByTable = ByTable_;

  // Message bytes as they lie make a lane.
  static __m128i Arrange(__m128i bytes) { return bytes; }
  static __m128i Place(crc_fold::Multipliers k) {
    return _mm_set_epi64x(static_cast<long long>(k.Second), static_cast<long long>(k.First));
  }

  // The starting register goes into the first message bits, inverted.
  static __m128i StartRegister(Word value) {
    const Word start = ~value;
    if constexpr (kWidth == 32) {
      return _mm_cvtsi32_si128(static_cast<int>(start));
    } else {
      return _mm_cvtsi64_si128(static_cast<long long>(start));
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

  static Word ReduceBarrett(__m128i lane) {
    const __m128i low32 = _mm_set_epi64x(0, 0xFFFFFFFF);
    // 128 -> 96 bits: lane * x^32 is its first half times x^96 plus its
    // second half times x^32. 96 -> 64 bits: the first 32 bits times x^64
    // plus the rest. A 64x32 (32x32) product read as 96 (64) bits carries
    // one extra x, hence x^95 and x^63.
    constexpr Word kBy63 = XPowerModP(63);
    constexpr Word kBy95 = XPowerModP(95);
    constexpr std::uint64_t kBarrett = Base::BarrettMultiplier();
    const __m128i folds = _mm_set_epi64x(kBy63, kBy95);
    const __m128i to96 =
        _mm_xor_si128(_mm_srli_si128(lane, 8), _mm_clmulepi64_si128(lane, folds, 0x00));
    const __m128i to64 = _mm_xor_si128(
        _mm_srli_si128(to96, 4), _mm_clmulepi64_si128(_mm_and_si128(to96, low32), folds, 0x10));
    // Barrett: quotient = (first 32 bits * floor(x^64/P)) / x^32, and the
    // remainder is the last 32 bits of to64 minus quotient * P.
    const __m128i barrett = _mm_set_epi64x(static_cast<long long>(Base::kPolynomial33),
                                           static_cast<long long>(kBarrett));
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
struct Normal32 : crc_fold::Normal32<Poly>, Sse {
  using Word = std::uint32_t;
  static constexpr auto ByTable = ByTable_;

  static __m128i Arrange(__m128i bytes) { return ReverseBytes(bytes); }
  // The first 64 message bits are the lane's high half.
  static __m128i Place(crc_fold::Multipliers k) {
    return _mm_set_epi64x(static_cast<long long>(k.First), static_cast<long long>(k.Second));
  }

  static __m128i StartRegister(Word reg) { return _mm_set_epi32(static_cast<int>(reg), 0, 0, 0); }

  static Word Reduce(__m128i lane) {
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), ReverseBytes(lane));
    return ByTable(0, bytes, sizeof bytes);
  }
};

}  // namespace
