#pragma once

// MD5's 64 steps, listed once as the RFC's constants and the rules for the
// word and rotation each step takes, and unrolled at compile time into
// straight-line code: the lone compression and the stitched ones (stitch.h)
// are built from the same list. Internal to the digest library. The lane has
// internal linkage: files compiled for other instruction sets include it,
// and no copy built for one may stand in for another's at link time.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/boolean_functions.h"
#include "digest/kernels/byte_order.h"
#include "digest/kernels/stitch.h"

namespace md5 {

// The sine-derived constant of each step.
inline constexpr std::uint32_t kConstants[64] = {
    0xd76aa478u, 0xe8c7b756u, 0x242070dbu, 0xc1bdceeeu, 0xf57c0fafu, 0x4787c62au, 0xa8304613u,
    0xfd469501u, 0x698098d8u, 0x8b44f7afu, 0xffff5bb1u, 0x895cd7beu, 0x6b901122u, 0xfd987193u,
    0xa679438eu, 0x49b40821u, 0xf61e2562u, 0xc040b340u, 0x265e5a51u, 0xe9b6c7aau, 0xd62f105du,
    0x02441453u, 0xd8a1e681u, 0xe7d3fbc8u, 0x21e1cde6u, 0xc33707d6u, 0xf4d50d87u, 0x455a14edu,
    0xa9e3e905u, 0xfcefa3f8u, 0x676f02d9u, 0x8d2a4c8au, 0xfffa3942u, 0x8771f681u, 0x6d9d6122u,
    0xfde5380cu, 0xa4beea44u, 0x4bdecfa9u, 0xf6bb4b60u, 0xbebfbc70u, 0x289b7ec6u, 0xeaa127fau,
    0xd4ef3085u, 0x04881d05u, 0xd9d4d039u, 0xe6db99e5u, 0x1fa27cf8u, 0xc4ac5665u, 0xf4292244u,
    0x432aff97u, 0xab9423a7u, 0xfc93a039u, 0x655b59c3u, 0x8f0ccc92u, 0xffeff47du, 0x85845dd1u,
    0x6fa87e4fu, 0xfe2ce6e0u, 0xa3014314u, 0x4e0811a1u, 0xf7537e82u, 0xbd3af235u, 0x2ad7d2bbu,
    0xeb86d391u,
};

// The message word of a step: in order in the first round, then from word
// 1, 5 and 0 on in strides of 5, 3 and 7.
constexpr int WordOf(int step) {
  const int i = step % 16;
  switch (step / 16) {
    case 0:
      return i;
    case 1:
      return (1 + 5 * i) % 16;
    case 2:
      return (5 + 3 * i) % 16;
    default:
      return 7 * i % 16;
  }
}

constexpr int RotationOf(int step) {
  constexpr int kRotations[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  return kRotations[step / 16][step % 4];
}

// F, G, H and I of the RFC for the round a step belongs to.
template <int Round>
[[gnu::always_inline]] inline std::uint32_t Function(std::uint32_t x, std::uint32_t y,
                                                     std::uint32_t z) {
  if constexpr (Round == 0) return boolean::Choose(x, y, z);
  if constexpr (Round == 1) return boolean::ChooseByZ(x, y, z);
  if constexpr (Round == 2) return boolean::Parity(x, y, z);
  if constexpr (Round == 3) return boolean::XorOrNot(y, x, z);  // y ^ (x | ~z)
}

namespace {

// The compression of 64-byte blocks as a lane of stitch.h. The chaining
// values stay in the caller's array; the working words live for a block.
class Lane {
 public:
  static constexpr int kStepsPerPiece = 64;

  explicit Lane(std::uint32_t* hash) : hash_(hash) {}

  [[gnu::always_inline]] void Begin(const std::uint8_t* block) {
    block_ = block;
    stitch::Unrolled<4>([&](auto i) { s_[i] = hash_[i]; });
  }

  // a = b + ((a + f(b, c, d) + x + t) <<< s), with the roles of the four
  // words moving on by one each step instead of the words themselves.
  template <int I>
  [[gnu::always_inline]] void Step() {
    std::uint32_t& a = s_[(0 - I) & 3];
    const std::uint32_t b = s_[(1 - I) & 3];
    const std::uint32_t c = s_[(2 - I) & 3];
    const std::uint32_t d = s_[(3 - I) & 3];
    const std::uint32_t x = byte_order::LoadLittle32(block_ + std::size_t{4} * WordOf(I));
    a = b + std::rotl(a + x + kConstants[I] + Function<I / 16>(b, c, d), RotationOf(I));
  }

  [[gnu::always_inline]] void End() {
    stitch::Unrolled<4>([&](auto i) { hash_[i] += s_[i]; });
  }

 private:
  std::uint32_t* hash_;
  const std::uint8_t* block_ = nullptr;
  std::uint32_t s_[4] = {};
};

}  // namespace

}  // namespace md5
