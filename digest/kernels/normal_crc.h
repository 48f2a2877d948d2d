#pragma once

// The arithmetic of a 32-bit CRC in normal bit order (bit k of a value is
// the coefficient of x^k; the polynomial P is given without its x^32 term),
// all of it constexpr: its table, x^n modulo P, products modulo P, and the
// combination of two pieces' bare registers.

#include <array>
#include <cstdint>

namespace normal_crc {

// value * x mod P.
constexpr std::uint32_t TimesX(std::uint32_t value, std::uint32_t poly) {
  return static_cast<std::uint32_t>(value << 1) ^ ((value & 0x80000000u) ? poly : 0u);
}

// x^n mod P, n >= 0.
constexpr std::uint32_t XPowerModP(std::uint32_t poly, long n) {
  std::uint32_t remainder = 1;
  for (; n > 0; --n) remainder = TimesX(remainder, poly);
  return remainder;
}

// a * b mod P, by Horner's rule over a's terms from the highest power down.
constexpr std::uint32_t MultiplyModP(std::uint32_t a, std::uint32_t b, std::uint32_t poly) {
  std::uint32_t product = 0;
  for (int bit = 31; bit >= 0; --bit) {
    product = TimesX(product, poly);
    if ((a >> bit) & 1u) product ^= b;
  }
  return product;
}

// The register's step for each byte value.
constexpr std::array<std::uint32_t, 256> Table(std::uint32_t poly) {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t word = n << 24;
    for (int bit = 0; bit < 8; ++bit) word = TimesX(word, poly);
    table[n] = word;
  }
  return table;
}

// x^(8 * 2^k) mod P for every k: the shifts by any byte count, made of them.
constexpr std::array<std::uint32_t, 64> ByteShiftPowers(std::uint32_t poly) {
  std::array<std::uint32_t, 64> powers{};
  std::uint32_t power = XPowerModP(poly, 8);
  for (std::uint32_t& entry : powers) {
    entry = power;
    power = MultiplyModP(power, power, poly);
  }
  return powers;
}

// The bare register (clear at the start, no inversions) of A followed by
// B, from A's and B's and B's length: B's bytes move A's register on by
// x^(8 * length).
inline std::uint32_t Join(const std::array<std::uint32_t, 64>& byteShiftPowers, std::uint32_t poly,
                          std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
  std::uint32_t moved = first;
  for (unsigned k = 0; secondLength != 0; ++k, secondLength >>= 1) {
    if (secondLength & 1u) moved = MultiplyModP(moved, byteShiftPowers[k], poly);
  }
  return moved ^ second;
}

}  // namespace normal_crc
