#pragma once

// What BLAKE2b and BLAKE2s of RFC 7693 share and where they differ: the
// word, the rounds, G's rotations and the initial value (SHA-512's and
// SHA-256's), and the message schedule both take from the same table.
// Internal to the digest library.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/sha256_constants.h"
#include "digest/kernels/sha512_constants.h"

struct Blake2b {
  using Word = std::uint64_t;
  static constexpr int Rounds = 12;
  // G's four rotations to the right, in the order G takes them.
  static constexpr int Rotations[4] = {32, 24, 16, 63};
  static constexpr const Word (&Initial)[8] = kSha512Initial;
};

struct Blake2s {
  using Word = std::uint32_t;
  static constexpr int Rounds = 10;
  static constexpr int Rotations[4] = {16, 12, 8, 7};
  static constexpr const Word (&Initial)[8] = kSha256Initial;
};

// A block is sixteen words.
template <typename Variant>
inline constexpr std::uint32_t kBlake2BlockBytes = 16 * sizeof(typename Variant::Word);

// What a BLAKE2 engine carries from block to block: the chaining value and
// the count of message bytes compressed so far (two words, low first).
template <typename Variant>
struct Blake2State {
  typename Variant::Word Hash[8];
  typename Variant::Word Counter[2];
};
using Blake2bState = Blake2State<Blake2b>;
using Blake2sState = Blake2State<Blake2s>;

// Advances the counter by bytes, carrying into its high word.
template <typename Variant>
constexpr void Count(Blake2State<Variant>& state, std::uint32_t bytes) {
  state.Counter[0] += bytes;
  if (state.Counter[0] < bytes) ++state.Counter[1];
}

// The order in which round r takes the message words is row r mod 10. The
// rows are a macro's list, so that the assembly kernels' text is written
// from the same rows as this table.
// clang-format off
#define VERITOND_BLAKE2_SIGMA_ROWS(Row)                     \
  Row(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15) \
  Row(14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3) \
  Row(11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4) \
  Row(7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8) \
  Row(9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13) \
  Row(2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9) \
  Row(12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11) \
  Row(13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10) \
  Row(6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5) \
  Row(10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0)
// clang-format on

#define VERITOND_BLAKE2_SIGMA_BRACED(...) {__VA_ARGS__},
inline constexpr std::uint8_t kBlake2Sigma[10][16] = {
    VERITOND_BLAKE2_SIGMA_ROWS(VERITOND_BLAKE2_SIGMA_BRACED)};
#undef VERITOND_BLAKE2_SIGMA_BRACED

// The final-block flag: all ones in the state's word 14.
template <typename Variant>
inline constexpr typename Variant::Word kBlake2Final = ~typename Variant::Word{0};
