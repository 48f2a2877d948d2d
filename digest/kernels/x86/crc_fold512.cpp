// The CRCs folded 512 bits at a time. This file is compiled for VPCLMULQDQ
// with AVX-512; the engines call it only on processors that have them.

#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_tables.h"
#include "digest/kernels/x86/crc_fold.h"
#include "digest/kernels/x86/crc_fold_steps.h"

namespace {

// The 512-bit path: four registers of four lanes each, 256 bytes a round.
constexpr std::uint32_t kWideRound = 256;

// The multipliers in every 128-bit lane, placed as the order places them.
template <typename Order, long Distance>
__m512i By512() {
  constexpr crc_fold::Multipliers kMultipliers = Order::FoldBy(Distance);
  return _mm512_broadcast_i32x4(Order::Place(kMultipliers));
}

// Four lanes of message bytes, each arranged as the order arranges one.
template <typename Order>
__m512i Load512(const std::uint8_t* data) {
  const __m512i bytes = _mm512_loadu_si512(data);
  if constexpr (Order::kReversesBytes) {
    return _mm512_shuffle_epi8(bytes, _mm512_broadcast_i32x4(ReversedOrder()));
  } else {
    return bytes;
  }
}

inline __m512i Fold512(__m512i lanes, __m512i multipliers, __m512i next) {
  constexpr int kXorOfThree = 0x96;
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lanes, multipliers, 0x00),
                                   _mm512_clmulepi64_epi128(lanes, multipliers, 0x11), next,
                                   kXorOfThree);
}

template <typename Order, typename Word = typename Order::Word>
Word Fold512Lanes(Word value, const std::uint8_t* data, std::uint32_t length) {
  const auto load = [](const std::uint8_t* p) { return Load512<Order>(p); };
  // The start register lies in the first lane, placed as a 128-bit load
  // holds it.
  __m512i lanes0 =
      _mm512_xor_si512(load(data), _mm512_zextsi128_si512(Order::StartRegister(value)));
  __m512i lanes1 = load(data + 64);
  __m512i lanes2 = load(data + 128);
  __m512i lanes3 = load(data + 192);
  const __m512i byRound = By512<Order, 8 * long{kWideRound}>();
  for (data += kWideRound, length -= kWideRound; length >= kWideRound;
       data += kWideRound, length -= kWideRound) {
    lanes0 = Fold512(lanes0, byRound, load(data));
    lanes1 = Fold512(lanes1, byRound, load(data + 64));
    lanes2 = Fold512(lanes2, byRound, load(data + 128));
    lanes3 = Fold512(lanes3, byRound, load(data + 192));
  }
  const __m512i by512 = By512<Order, 512>();
  __m512i lanes = Fold512(lanes0, By512<Order, 1536>(),
                          Fold512(lanes1, By512<Order, 1024>(), Fold512(lanes2, by512, lanes3)));
  for (; length >= 64; data += 64, length -= 64) lanes = Fold512(lanes, by512, load(data));
  // The zero-masking extracts: the plain ones trip GCC 12's uninitialized
  // warning inside its own header.
  constexpr __mmask8 kWholeLane = 0xF;
  using Lanes = Folding<Order>;
  return Lanes::FinishBlocks(
      Lanes::FoldFourIntoOne(_mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 0),
                             _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 1),
                             _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 2),
                             _mm512_maskz_extracti32x4_epi32(kWholeLane, lanes, 3)),
      data, length);
}

// Inputs too short for a round are folded 128 bits at a time.
template <typename Order, typename Word = typename Order::Word>
Word Fold512Kernel(Word value, const std::uint8_t* data, std::uint32_t length) {
  if (length < kWideRound) return Folding<Order>::Fold128Kernel(value, data, length);
  return Fold512Lanes<Order>(value, data, length);
}

using Crc32 = Reflected<std::uint32_t, kCrc32ReflectedPolynomial, Crc32ByTable>;
using Crc32c = Reflected<std::uint32_t, kCrc32cReflectedPolynomial, Crc32cByTable>;
using Crc64Nvme = Reflected<std::uint64_t, kCrc64NvmeReflectedPolynomial, Crc64NvmeByTable>;
using Cksum = Normal32<kCksumPolynomial, CksumCrcByTable>;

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

std::uint32_t CksumCrcFold512(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length) {
  return Fold512Kernel<Cksum>(reg, data, length);
}
