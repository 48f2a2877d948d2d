#pragma once

// What every BLAKE3 kernel shares: sizes, domain flags, the key of the plain
// hash, the message schedule and the seven rounds, written once over a word
// type and its operations, so that the portable code (one 32-bit word) and
// the vector kernels (a word of each of several inputs in one register) run
// the same steps. Internal to the digest library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace blake3 {

inline constexpr std::size_t kBlockBytes = 64;
inline constexpr std::size_t kChunkBytes = 1024;
inline constexpr std::size_t kBlocksPerChunk = kChunkBytes / kBlockBytes;
inline constexpr std::size_t kKeyBytes = 32;

// The domain flags a compression's last state word carries.
inline constexpr std::uint32_t kChunkStart = 1u << 0;
inline constexpr std::uint32_t kChunkEnd = 1u << 1;
inline constexpr std::uint32_t kParent = 1u << 2;
inline constexpr std::uint32_t kRoot = 1u << 3;
inline constexpr std::uint32_t kKeyedHash = 1u << 4;
inline constexpr std::uint32_t kDeriveKeyContext = 1u << 5;
inline constexpr std::uint32_t kDeriveKeyMaterial = 1u << 6;

// SHA-256's initial value: the key of the plain hash and the state's third row.
inline constexpr std::uint32_t kIv[8] = {
    0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
    0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u,
};

inline constexpr int kRounds = 7;

// Which message word each round takes in each of its sixteen places: the
// block's own order first, then each round's order permuted once more.
inline constexpr std::array<std::array<std::uint8_t, 16>, kRounds> kSchedule = [] {
  constexpr std::uint8_t kPermutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
  std::array<std::array<std::uint8_t, 16>, kRounds> schedule{};
  for (std::uint8_t i = 0; i < 16; ++i) schedule[0][i] = i;
  for (int r = 1; r < kRounds; ++r) {
    for (int i = 0; i < 16; ++i) schedule[r][i] = schedule[r - 1][kPermutation[i]];
  }
  return schedule;
}();

// Ops names the word type (Ops::Word) and Add, Xor and Ror<n> (rotation
// right by n bits) on it.
// Forced inline all the way down: a call would pass the state through memory.
template <typename Ops, typename W>
[[gnu::always_inline]] inline void G(W& a, W& b, W& c, W& d, W x, W y) {
  a = Ops::Add(Ops::Add(a, x), b);
  d = Ops::template Ror<16>(Ops::Xor(d, a));
  c = Ops::Add(c, d);
  b = Ops::template Ror<12>(Ops::Xor(b, c));
  a = Ops::Add(Ops::Add(a, y), b);
  d = Ops::template Ror<8>(Ops::Xor(d, a));
  c = Ops::Add(c, d);
  b = Ops::template Ror<7>(Ops::Xor(b, c));
}

template <typename Ops, int R, typename W>
[[gnu::always_inline]] inline void Round(W (&v)[16], const W (&m)[16]) {
  constexpr const std::array<std::uint8_t, 16>& s = kSchedule[R];
  G<Ops>(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
  G<Ops>(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
  G<Ops>(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
  G<Ops>(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
  G<Ops>(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
  G<Ops>(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
  G<Ops>(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
  G<Ops>(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
}

template <typename Ops, typename W, int... R>
[[gnu::always_inline]] inline void EachRound(W (&v)[16], const W (&m)[16],
                                             std::integer_sequence<int, R...>) {
  (Round<Ops, R>(v, m), ...);
}

// The seven rounds over the state v of message words m.
template <typename Ops, typename W>
[[gnu::always_inline]] inline void Rounds(W (&v)[16], const W (&m)[16]) {
  EachRound<Ops>(v, m, std::make_integer_sequence<int, kRounds>{});
}

}  // namespace blake3
