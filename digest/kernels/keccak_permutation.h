#pragma once

// Keccak-f[1600], the permutation of SHA-3 and SHAKE, and the absorbing of
// whole blocks, written once over any lane type, so that the portable kernel
// (64-bit words) and the vector ones (a lane in each vector register) run
// the same steps. Lane (x, y) of the 5 x 5 state is word x + 5y; byte i of the
// state is byte i % 8 of lane i / 8, least significant first.
//
// A lane type comes with Ops, whose kStateInRegisters says whether the
// lanes, their parities and a row of temporaries fit in the processor's
// registers, and whose static functions are the steps as its instructions
// best do them:
//   Xor5(a, b, c, d, e)         the parity of a column
//   ThetaD(left, right)         left ^ rotl(right, 1)
//   XorRotl<n>(lane, d)         rotl(lane ^ d, n), n in 0..63
//   Chi(a, b, c)                a ^ (~b & c)
//   XorConstant(lane, word)     lane ^ word
//   FromWord(word), ToWord(lane)  a lane of the state in memory, and back

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/kernels/byte_order.h"

namespace keccak {

inline constexpr int kLanes = 25;
inline constexpr int kRounds = 24;
inline constexpr std::uint32_t kStateBytes = 8 * kLanes;

// The round constants: bit 2^j - 1 of round i's is the output of the
// degree-8 LFSR rc(j + 7i).
inline constexpr std::array<std::uint64_t, kRounds> kRoundConstants = [] {
  std::array<std::uint64_t, kRounds> constants{};
  unsigned lfsr = 1;  // bit k is R[k]; rc(t) is R[0] after t steps
  int steps = 0;
  auto rc = [&](int t) {
    for (; steps < t; ++steps) {
      lfsr <<= 1;
      if ((lfsr & 0x100u) != 0) lfsr ^= 0x171u;  // R[0], R[4], R[5], R[6] ^= R[8], and drop R[8]
    }
    return static_cast<std::uint64_t>(lfsr & 1u);
  };
  for (int round = 0; round < kRounds; ++round) {
    for (int j = 0; j <= 6; ++j) constants[round] |= rc(j + 7 * round) << ((1 << j) - 1);
  }
  return constants;
}();
static_assert(kRoundConstants[0] == 0x0000000000000001u);
static_assert(kRoundConstants[1] == 0x0000000000008082u);
static_assert(kRoundConstants[23] == 0x8000000080008008u);

// rho's rotation of each lane: (t + 1)(t + 2) / 2 for the t-th lane of the
// walk from (1, 0) by (x, y) -> (y, 2x + 3y); lane (0, 0) stays.
inline constexpr std::array<int, kLanes> kRotations = [] {
  std::array<int, kLanes> rotations{};
  int x = 1, y = 0;
  for (int t = 0; t < 24; ++t) {
    rotations[x + 5 * y] = (t + 1) * (t + 2) / 2 % 64;
    const int next = (2 * x + 3 * y) % 5;
    x = y;
    y = next;
  }
  return rotations;
}();
static_assert(kRotations[1] == 1 && kRotations[2] == 62 && kRotations[24] == 14);

template <std::size_t... I, typename Step>
[[gnu::always_inline]] inline void Unrolled(std::index_sequence<I...> /*indices*/, Step step) {
  (step(std::integral_constant<int, static_cast<int>(I)>{}), ...);
}

// Where pi takes the lane that lands at lane: from (x + 3y, x).
constexpr int PiSource(int lane) {
  const int x = lane % 5, y = lane / 5;
  return (x + 3 * y) % 5 + 5 * x;
}

template <typename Ops, typename Lane>
[[gnu::always_inline]] inline void Parities(const Lane (&a)[kLanes], Lane (&c)[5]) {
  Unrolled(std::make_index_sequence<5>{},
           [&](auto x) { c[x] = Ops::Xor5(a[x], a[x + 5], a[x + 10], a[x + 15], a[x + 20]); });
}

// One round from lanes a, with c their column parities, into out: theta,
// then rho, pi and chi one row of the result at a time, then iota, and the
// new lanes' parities, so that the next round's theta starts as soon as chi
// ends. Inlined, as Permute is, so that the lanes stay in registers where
// they fit.
template <typename Ops, typename Lane>
[[gnu::always_inline]] inline void Round(const Lane (&a)[kLanes], Lane (&out)[kLanes], Lane (&c)[5],
                                         std::uint64_t roundConstant) {
  constexpr auto kFive = std::make_index_sequence<5>{};
  Lane d[5];
  Unrolled(kFive, [&](auto x) { d[x] = Ops::ThetaD(c[(x + 4) % 5], c[(x + 1) % 5]); });
  Unrolled(kFive, [&](auto y) {
    Lane b[5];
    Unrolled(kFive, [&](auto x) {
      constexpr int source = PiSource(x + 5 * y);
      b[x] = Ops::template XorRotl<kRotations[source]>(a[source], d[source % 5]);
    });
    Unrolled(kFive,
             [&](auto x) { out[x + 5 * y] = Ops::Chi(b[x], b[(x + 1) % 5], b[(x + 2) % 5]); });
    if constexpr (y == 0) out[0] = Ops::XorConstant(out[0], roundConstant);
  });
  Parities<Ops>(out, c);
}

// All rounds. Where the lanes fit in registers, they are unrolled, so that
// each round's lanes are new values rather than registers to move back into
// place; otherwise they loop over two arrays in memory, which the rounds
// read and write one row at a time.
template <typename Ops, typename Lane>
[[gnu::always_inline]] inline void Permute(Lane (&a)[kLanes]) {
  Lane c[5];
  Parities<Ops>(a, c);
  if constexpr (Ops::kStateInRegisters) {
    Unrolled(std::make_index_sequence<kRounds>{}, [&](auto round) {
      Lane out[kLanes];
      Round<Ops>(a, out, c, kRoundConstants[round]);
      Unrolled(std::make_index_sequence<kLanes>{}, [&](auto lane) { a[lane] = out[lane]; });
    });
  } else {
    Lane other[kLanes];
    static_assert(kRounds % 2 == 0);
    for (int round = 0; round < kRounds; round += 2) {
      Round<Ops>(a, other, c, kRoundConstants[round]);
      Round<Ops>(other, a, c, kRoundConstants[round + 1]);
    }
  }
}

// count blocks of rateBytes (a multiple of 8 below 200) at any address into
// the state: each block's words XORed into its first lanes, then the
// permutation.
template <typename Ops>
[[gnu::always_inline]] inline void Absorb(std::uint64_t (&state)[kLanes],
                                          const std::uint8_t* blocks, std::size_t count,
                                          std::uint32_t rateBytes) {
  typename Ops::Lane lanes[kLanes];
  for (int i = 0; i < kLanes; ++i) lanes[i] = Ops::FromWord(state[i]);
  const std::uint32_t rateLanes = rateBytes / 8;
  for (; count != 0; --count, blocks += rateBytes) {
    // Over every lane, so that each stays where the rounds keep it.
    for (std::uint32_t i = 0; i < kLanes; ++i) {
      if (i < rateLanes)
        lanes[i] =
            Ops::XorConstant(lanes[i], byte_order::LoadLittle64(blocks + std::size_t{8} * i));
    }
    Permute<Ops>(lanes);
  }
  for (int i = 0; i < kLanes; ++i) state[i] = Ops::ToWord(lanes[i]);
}

}  // namespace keccak
