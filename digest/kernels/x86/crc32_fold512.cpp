// CRC-32 folded 512 bits at a time. This file is compiled for VPCLMULQDQ
// with AVX-512; the engine calls it only on processors that have them.

#include "digest/kernels/x86/crc32_fold.h"

#include "digest/kernels/x86/crc32_fold_steps.h"

namespace {

// The 512-bit path: four registers of four lanes each, 256 bytes a round.
constexpr std::uint32_t kWideRound = 256;

inline __m512i Multipliers512(FoldMultipliers k) {
  const auto first = static_cast<long long>(k.first);
  const auto second = static_cast<long long>(k.second);
  return _mm512_set4_epi64(second, first, second, first);
}

inline __m512i Load512(const std::uint8_t* data) { return _mm512_loadu_si512(data); }

inline __m512i Fold512(__m512i lanes, __m512i multipliers, __m512i next) {
  constexpr int kXorOfThree = 0x96;
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lanes, multipliers, 0x00),
                                   _mm512_clmulepi64_epi128(lanes, multipliers, 0x11), next,
                                   kXorOfThree);
}

std::uint32_t Fold512Lanes(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  __m512i lanes0 = _mm512_xor_si512(Load512(data), _mm512_zextsi128_si512(StartRegister(value)));
  __m512i lanes1 = Load512(data + 64);
  __m512i lanes2 = Load512(data + 128);
  __m512i lanes3 = Load512(data + 192);
  const __m512i byRound = Multipliers512(FoldBy(8 * int{kWideRound}));
  for (data += kWideRound, length -= kWideRound; length >= kWideRound;
       data += kWideRound, length -= kWideRound) {
    lanes0 = Fold512(lanes0, byRound, Load512(data));
    lanes1 = Fold512(lanes1, byRound, Load512(data + 64));
    lanes2 = Fold512(lanes2, byRound, Load512(data + 128));
    lanes3 = Fold512(lanes3, byRound, Load512(data + 192));
  }
  const __m512i by512 = Multipliers512(FoldBy(512));
  __m512i lanes =
      Fold512(lanes0, Multipliers512(FoldBy(1536)),
              Fold512(lanes1, Multipliers512(FoldBy(1024)), Fold512(lanes2, by512, lanes3)));
  for (; length >= 64; data += 64, length -= 64) lanes = Fold512(lanes, by512, Load512(data));
  // The zero-masking extracts: the plain ones trip GCC 12's uninitialized
  // warning inside its own header.
  constexpr __mmask8 kWholeLane = 0xF;
  return FinishBlocks(FoldFourIntoOne(_mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 0),
                                      _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 1),
                                      _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 2),
                                      _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 3)),
                      data, length);
}

}  // namespace

std::uint32_t Crc32Fold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  if (length < kFoldMinLength) return Crc32ByTable(value, data, length);
  return length >= kWideRound ? Fold512Lanes(value, data, length)
                              : Fold128Lanes(value, data, length);
}
