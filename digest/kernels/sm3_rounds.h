#pragma once

// SM3's message expansion and rounds (GB/T 32905), shared by the portable
// compression and the one whose expansion runs in vectors. Internal to the
// digest library.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/kernels/boolean_functions.h"

namespace sm3 {

inline constexpr int kRounds = 64;
// W_0 .. W_67: the block's sixteen words and fifty-two expanded ones.
inline constexpr int kExpandedWords = kRounds + 4;

inline constexpr std::uint32_t P0(std::uint32_t x) {
  return x ^ std::rotl(x, 9) ^ std::rotl(x, 17);
}
inline constexpr std::uint32_t P1(std::uint32_t x) {
  return x ^ std::rotl(x, 15) ^ std::rotl(x, 23);
}

// W_j from W_{j-16}, W_{j-13}, W_{j-9}, W_{j-6} and W_{j-3}.
inline constexpr std::uint32_t Expand(std::uint32_t w16, std::uint32_t w13, std::uint32_t w9,
                                      std::uint32_t w6, std::uint32_t w3) {
  return P1(w16 ^ w9 ^ std::rotl(w3, 15)) ^ std::rotl(w13, 7) ^ w6;
}

// T_j rotated left by j: the constant each round adds.
inline constexpr std::array<std::uint32_t, kRounds> kRotatedConstants = [] {
  std::array<std::uint32_t, kRounds> constants{};
  for (int j = 0; j < kRounds; ++j) constants[j] = std::rotl(j < 16 ? 0x79CC4519u : 0x7A879D8Au, j);
  return constants;
}();

// Round j of the compression over the working words, with w = W_j and
// wPrime = W_j ^ W_{j+4}. d and h become the new A and E, b and f the new C
// and G; the caller rotates the roles by passing the words in shifted order.
// E, the word that arrives last, goes into each sum at the last step.
template <bool Late>
[[gnu::always_inline]] inline void Round(std::uint32_t a, std::uint32_t& b, std::uint32_t c,
                                         std::uint32_t& d, std::uint32_t e, std::uint32_t& f,
                                         std::uint32_t g, std::uint32_t& h, std::uint32_t w,
                                         std::uint32_t wPrime, std::uint32_t rotatedConstant) {
  const std::uint32_t a12 = std::rotl(a, 12);
  std::uint32_t a12k = a12 + rotatedConstant;
  // Kept a value of its own: merged with the add of e it would become one
  // three-part address computation, a cycle slower on e's path.
  asm("" : "+r"(a12k));
  const std::uint32_t ss1 = std::rotl(a12k + e, 7);
  const std::uint32_t ss2 = ss1 ^ a12;
  const std::uint32_t ff = Late ? boolean::Majority(a, b, c) : boolean::Parity(a, b, c);
  const std::uint32_t gg = Late ? boolean::Choose(e, f, g) : boolean::Parity(e, f, g);
  d = (ff + (d + wPrime)) + ss2;
  h = P0((gg + (h + w)) + ss1);
  b = std::rotl(b, 9);
  f = std::rotl(f, 19);
}

template <std::size_t... J, typename Step>
[[gnu::always_inline]] inline void Unrolled(std::index_sequence<J...> /*rounds*/, Step step) {
  (step(std::integral_constant<int, static_cast<int>(J)>{}), ...);
}

// The 64 rounds into hash, unrolled so that the words' roles rotate by
// renaming. schedule.Words(j) gives W_j and W'_j; it is asked in order of j.
template <typename Schedule>
[[gnu::always_inline]] inline void Compress(std::uint32_t (&hash)[8], Schedule& schedule) {
  std::uint32_t v[8];
  for (int i = 0; i < 8; ++i) v[i] = hash[i];
  Unrolled(std::make_index_sequence<kRounds>{}, [&](auto j) {
    // Round j works on A..D at v[-j mod 4] onwards, E..H likewise in v[4..7].
    constexpr int r = (4 - j % 4) % 4;
    auto& a = v[r];
    auto& b = v[(r + 1) % 4];
    auto& c = v[(r + 2) % 4];
    auto& d = v[(r + 3) % 4];
    auto& e = v[4 + r];
    auto& f = v[4 + (r + 1) % 4];
    auto& g = v[4 + (r + 2) % 4];
    auto& h = v[4 + (r + 3) % 4];
    const auto [w, wPrime] = schedule.Words(j);
    Round<(j >= 16)>(a, b, c, d, e, f, g, h, w, wPrime, kRotatedConstants[j]);
  });
  for (int i = 0; i < 8; ++i) hash[i] ^= v[i];
}

}  // namespace sm3
