#pragma once

// XXH3's steps on plain 64-bit words: one stripe into the lanes, the
// scramble that ends a block, the mixes of the short and medium inputs and
// of the finish. The portable stripe kernel runs on these, and so does the
// front for the input's last stripe and everything after the loop.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/byte_order.h"
#include "digest/kernels/xxhash_constants.h"

namespace xxh3 {

using byte_order::LoadLittle32;
using byte_order::LoadLittle64;

inline std::uint64_t SecretWord(std::size_t offset) {
  return LoadLittle64(xxhash::kSecret.data() + offset);
}

// The stripe's lanes keyed by the secret, each multiplied by itself (low
// half by high half), and each lane's plain value added to its neighbour.
inline void Accumulate(std::uint64_t (&lanes)[8], const std::uint8_t* stripe,
                       const std::uint8_t* secret) {
  for (std::size_t i = 0; i < xxhash::kLanes; ++i) {
    const std::uint64_t value = LoadLittle64(stripe + 8 * i);
    const std::uint64_t keyed = value ^ LoadLittle64(secret + 8 * i);
    lanes[i ^ 1] += value;
    lanes[i] += (keyed & 0xFFFFFFFFu) * (keyed >> 32);
  }
}

inline void Scramble(std::uint64_t (&lanes)[8]) {
  for (std::size_t i = 0; i < xxhash::kLanes; ++i) {
    std::uint64_t lane = lanes[i] ^ (lanes[i] >> 47);
    lane ^= SecretWord(xxhash::kScrambleSecret + 8 * i);
    lanes[i] = lane * xxhash::kPrime32_1;
  }
}

// The full 128-bit product of two words.
struct Product {
  std::uint64_t Low;
  std::uint64_t High;
};
inline Product Multiply(std::uint64_t a, std::uint64_t b) {
  __extension__ typedef unsigned __int128 Wide;
  const Wide product = static_cast<Wide>(a) * b;
  return {static_cast<std::uint64_t>(product), static_cast<std::uint64_t>(product >> 64)};
}

// The product's halves folded into one word.
inline std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
  const Product product = Multiply(a, b);
  return product.Low ^ product.High;
}

inline std::uint64_t Avalanche(std::uint64_t x) {
  x ^= x >> 37;
  x *= xxhash::kMix1;
  return x ^ (x >> 32);
}

// XXH64's final mix, which XXH3 uses for its shortest inputs.
inline std::uint64_t Avalanche64(std::uint64_t x) {
  x ^= x >> 33;
  x *= xxhash::kPrime64_2;
  x ^= x >> 29;
  x *= xxhash::kPrime64_3;
  return x ^ (x >> 32);
}

// Sixteen bytes of input mixed with sixteen of the secret.
inline std::uint64_t Mix16(const std::uint8_t* data, std::size_t secretOffset) {
  return FoldedProduct(LoadLittle64(data) ^ SecretWord(secretOffset),
                       LoadLittle64(data + 8) ^ SecretWord(secretOffset + 8));
}

// The lanes merged into one word with the secret's 64 bytes at secretOffset.
inline std::uint64_t MergeLanes(const std::uint64_t (&lanes)[8], std::uint64_t start,
                                std::size_t secretOffset) {
  std::uint64_t result = start;
  for (std::size_t i = 0; i < xxhash::kLanes; i += 2) {
    result += FoldedProduct(lanes[i] ^ SecretWord(secretOffset + 8 * i),
                            lanes[i + 1] ^ SecretWord(secretOffset + 8 * i + 8));
  }
  return Avalanche(result);
}

}  // namespace xxh3
