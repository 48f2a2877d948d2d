#pragma once

// Internal to the digest library: the SHA-512 message schedule of several
// blocks at once, 64-bit lane b of a vector holding the schedule word of
// block b, written once over a vector type's operations. Each instruction
// set's file includes it with its own compiler flags; everything here has
// internal linkage, so that no copy built for one instruction set can stand
// in for another's at link time.
//
// Ops provides: Vector, Lanes, Add, Xor3, RotateRight<n>, ShiftRight<n>,
// Broadcast, Zero, LoadRow (Lanes words at any address), Store (to 64-byte
// aligned memory), SwapBytes (of each word) and Transpose (Lanes rows of
// Lanes words into columns: rows[j] ends up holding word j of every former row).

#include <cstddef>
#include <cstdint>

#include "digest/kernels/sha512_constants.h"

namespace {

constexpr std::size_t kSha512BlockBytes = 128;
constexpr int kSha512Rounds = 80;

template <typename Ops>
typename Ops::Vector SmallSigma0(typename Ops::Vector x) {
  return Ops::Xor3(Ops::template RotateRight<1>(x), Ops::template RotateRight<8>(x),
                   Ops::template ShiftRight<7>(x));
}

template <typename Ops>
typename Ops::Vector SmallSigma1(typename Ops::Vector x) {
  return Ops::Xor3(Ops::template RotateRight<19>(x), Ops::template RotateRight<61>(x),
                   Ops::template ShiftRight<6>(x));
}

// The sixteen message words of up to Ops::Lanes blocks as big-endian values,
// word j of block b in lane b of words[j]; lanes past count hold zeros.
template <typename Ops>
void LoadWords(const std::uint8_t* blocks, std::size_t count, typename Ops::Vector (&words)[16]) {
  constexpr std::size_t kLanes = Ops::Lanes;
  for (std::size_t part = 0; part < 16 / kLanes; ++part) {
    typename Ops::Vector rows[kLanes];
    for (std::size_t b = 0; b < kLanes; ++b) {
      rows[b] = b < count ? Ops::LoadRow(blocks + b * kSha512BlockBytes + part * 8 * kLanes)
                          : Ops::Zero();
    }
    Ops::Transpose(rows);
    for (std::size_t j = 0; j < kLanes; ++j) words[kLanes * part + j] = Ops::SwapBytes(rows[j]);
  }
}

// out[t][b] = W[t] + K[t] of round t for block b, for up to Ops::Lanes blocks.
template <typename Ops>
void ScheduleBlocks(const std::uint8_t* blocks, std::size_t count,
                    std::uint64_t (&out)[kSha512Rounds][Ops::Lanes]) {
  typename Ops::Vector w[16];  // circular window: W[t] lives at index t mod 16
  LoadWords<Ops>(blocks, count, w);
#pragma GCC unroll 80
  for (int t = 0; t < kSha512Rounds; ++t) {
    typename Ops::Vector& word = w[t % 16];
    if (t >= 16) {
      word = Ops::Add(Ops::Add(word, SmallSigma0<Ops>(w[(t + 1) % 16])),
                      Ops::Add(w[(t + 9) % 16], SmallSigma1<Ops>(w[(t + 14) % 16])));
    }
    Ops::Store(out[t], Ops::Add(word, Ops::Broadcast(kSha512RoundConstants[t])));
  }
}

// The byte order within each 64-bit word reversed, as a byte shuffle index
// for each 128-bit lane.
constexpr long long kByteSwapLow = 0x0001020304050607;
constexpr long long kByteSwapHigh = 0x08090A0B0C0D0E0F;

}  // namespace
