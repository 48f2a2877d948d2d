// The reflected CRCs folded 512 bits at a time. This file is compiled for
// VPCLMULQDQ with AVX-512; the engines call it only on processors that have
// them.

#include "digest/kernels/x86/crc_fold.h"

#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_tables.h"
#include "digest/kernels/x86/crc_fold_steps.h"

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

template <typename Crc, typename Word>
Word Fold512Lanes(Word value, const std::uint8_t* data, std::uint32_t length) {
  __m512i lanes0 =
      _mm512_xor_si512(Load512(data), _mm512_zextsi128_si512(Crc::StartRegister(value)));
  __m512i lanes1 = Load512(data + 64);
  __m512i lanes2 = Load512(data + 128);
  __m512i lanes3 = Load512(data + 192);
  const __m512i byRound = Multipliers512(Crc::FoldBy(8 * long{kWideRound}));
  for (data += kWideRound, length -= kWideRound; length >= kWideRound;
       data += kWideRound, length -= kWideRound) {
    lanes0 = Fold512(lanes0, byRound, Load512(data));
    lanes1 = Fold512(lanes1, byRound, Load512(data + 64));
    lanes2 = Fold512(lanes2, byRound, Load512(data + 128));
    lanes3 = Fold512(lanes3, byRound, Load512(data + 192));
  }
  const __m512i by512 = Multipliers512(Crc::FoldBy(512));
  __m512i lanes =
      Fold512(lanes0, Multipliers512(Crc::FoldBy(1536)),
              Fold512(lanes1, Multipliers512(Crc::FoldBy(1024)), Fold512(lanes2, by512, lanes3)));
  for (; length >= 64; data += 64, length -= 64) lanes = Fold512(lanes, by512, Load512(data));
  // The zero-masking extracts: the plain ones trip GCC 12's uninitialized
  // warning inside its own header.
  constexpr __mmask8 kWholeLane = 0xF;
  return Crc::FinishBlocks(
      Crc::FoldFourIntoOne(_mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 0),
                           _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 1),
                           _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 2),
                           _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 3)),
      data, length);
}

template <typename Crc, typename Word>
Word Fold512Kernel(Word value, const std::uint8_t* data, std::uint32_t length) {
  if (length < kFoldMinLength) return Crc::Fold128Kernel(value, data, length);
  return length >= kWideRound ? Fold512Lanes<Crc>(value, data, length)
                              : Crc::Fold128Lanes(value, data, length);
}

using Crc32 = ReflectedFold<std::uint32_t, kCrc32ReflectedPolynomial, Crc32ByTable>;
using Crc32c = ReflectedFold<std::uint32_t, kCrc32cReflectedPolynomial, Crc32cByTable>;
using Crc64Nvme = ReflectedFold<std::uint64_t, kCrc64NvmeReflectedPolynomial, Crc64NvmeByTable>;

}  // namespace

std::uint32_t Crc32Fold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Fold512Kernel<Crc32>(value, data, length);
}

std::uint32_t Crc32cFold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length) {
  return Fold512Kernel<Crc32c>(value, data, length);
}

std::uint64_t Crc64NvmeFold512(std::uint64_t value, const std::uint8_t* data,
                               std::uint32_t length) {
  return Fold512Kernel<Crc64Nvme>(value, data, length);
}
