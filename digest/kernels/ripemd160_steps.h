#pragma once

// RIPEMD-160's two lines of 80 steps, listed once as the designers' tables
// of message words, rotations, constants and functions, and unrolled at
// compile time into straight-line code: the lone compression and the
// stitched ones (stitch.h) are built from the same tables. Internal to the
// digest library; the lane has internal linkage, as md5_steps.h says why.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/boolean_functions.h"
#include "digest/kernels/byte_order.h"
#include "digest/kernels/stitch.h"

namespace ripemd160 {

// Per line (left, right): the message word and rotation of each step, and
// the constant of each round of sixteen.
inline constexpr int kWords[2][80] = {
    {0,  1, 2,  3, 4,  5,  6, 7,  8, 9,  10, 11, 12, 13, 14, 15, 7,  4,  13, 1,
     10, 6, 15, 3, 12, 0,  9, 5,  2, 14, 11, 8,  3,  10, 14, 4,  9,  15, 8,  1,
     2,  7, 0,  6, 13, 11, 5, 12, 1, 9,  11, 10, 0,  8,  12, 4,  13, 3,  7,  15,
     14, 5, 6,  2, 4,  0,  5, 9,  7, 12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13},
    {5,  14, 7,  0,  9,  2,  11, 4,  13, 6, 15, 8, 1,  10, 3,  12, 6, 11, 3, 7,
     0,  13, 5,  10, 14, 15, 8,  12, 4,  9, 1,  2, 15, 5,  1,  3,  7, 14, 6, 9,
     11, 8,  12, 2,  10, 0,  4,  13, 8,  6, 4,  1, 3,  11, 15, 0,  5, 12, 2, 13,
     9,  7,  10, 14, 12, 15, 10, 4,  1,  5, 8,  7, 6,  2,  13, 14, 0, 3,  9, 11},
};
inline constexpr int kRotations[2][80] = {
    {11, 14, 15, 12, 5, 8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13,
     11, 9,  7,  15, 7, 12, 15, 9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15,
     14, 8,  13, 6,  5, 12, 7,  5,  11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,
     8,  6,  5,  12, 9, 15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6},
    {8,  9,  9,  11, 13, 15, 15, 5, 7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,
     12, 8,  9,  11, 7,  7,  12, 7, 6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14,
     12, 13, 5,  14, 13, 13, 7,  5, 15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,
     12, 5,  15, 8,  8,  5,  12, 9, 12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11},
};
inline constexpr std::uint32_t kConstants[2][5] = {
    {0x00000000u, 0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xA953FD4Eu},
    {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x7A6D76E9u, 0x00000000u},
};

// f1 to f5 of the designers, by number; the left line takes them in that
// order, the right one in the reverse order.
template <int F>
[[gnu::always_inline]] inline std::uint32_t Function(std::uint32_t x, std::uint32_t y,
                                                     std::uint32_t z) {
  if constexpr (F == 1) return boolean::Parity(x, y, z);
  if constexpr (F == 2) return boolean::Choose(x, y, z);
  if constexpr (F == 3) return boolean::XorOrNot(z, x, y);  // (x | ~y) ^ z
  if constexpr (F == 4) return boolean::ChooseByZ(x, y, z);
  if constexpr (F == 5) return boolean::XorOrNot(x, y, z);
}

namespace {

// The compression of 64-byte blocks as a lane of stitch.h: steps 2j and
// 2j + 1 are step j of the left and of the right line, so that the two lines
// interleave. The chaining values stay in the caller's array.
class Lane {
 public:
  static constexpr int kStepsPerPiece = 160;

  explicit Lane(std::uint32_t* hash) : hash_(hash) {}

  [[gnu::always_inline]] void Begin(const std::uint8_t* block) {
    block_ = block;
    stitch::Unrolled<5>([&](auto i) { s_[0][i] = s_[1][i] = hash_[i]; });
  }

  // a = ((a + f(b, c, d) + x + k) <<< s) + e; c = c <<< 10, with the roles
  // of the five words moving on by one each step.
  template <int I>
  [[gnu::always_inline]] void Step() {
    constexpr int kLine = I % 2;
    constexpr int kStep = I / 2;
    constexpr int kRound = kStep / 16;
    constexpr int kFunction = kLine == 0 ? kRound + 1 : 5 - kRound;
    std::uint32_t(&s)[5] = s_[kLine];
    std::uint32_t& a = s[Role(0, kStep)];
    const std::uint32_t b = s[Role(1, kStep)];
    std::uint32_t& c = s[Role(2, kStep)];
    const std::uint32_t d = s[Role(3, kStep)];
    const std::uint32_t e = s[Role(4, kStep)];
    const std::uint32_t x =
        byte_order::LoadLittle32(block_ + std::size_t{4} * kWords[kLine][kStep]);
    a = std::rotl(a + Function<kFunction>(b, c, d) + x + kConstants[kLine][kRound],
                  kRotations[kLine][kStep]) +
        e;
    c = std::rotl(c, 10);
  }

  // The two lines cross into the chaining values.
  [[gnu::always_inline]] void End() {
    const std::uint32_t(&l)[5] = s_[0];
    const std::uint32_t(&r)[5] = s_[1];
    const std::uint32_t combined = hash_[1] + l[2] + r[3];
    hash_[1] = hash_[2] + l[3] + r[4];
    hash_[2] = hash_[3] + l[4] + r[0];
    hash_[3] = hash_[4] + l[0] + r[1];
    hash_[4] = hash_[0] + l[1] + r[2];
    hash_[0] = combined;
  }

 private:
  // Where the word in the given role (a = 0 ... e = 4) is at a step.
  static constexpr int Role(int role, int step) { return ((role - step) % 5 + 5) % 5; }

  std::uint32_t* hash_;
  const std::uint8_t* block_ = nullptr;
  std::uint32_t s_[2][5] = {};
};

}  // namespace

}  // namespace ripemd160
