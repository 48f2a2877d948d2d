#pragma once

// The arithmetic of a bit-reflected CRC of 32 or 64 bits, all of it
// constexpr: its table, its step a byte at a time, x^n modulo its
// polynomial, products modulo it, and the combination of two pieces' CRCs.
//
// Bit order: in a w-bit value bit j is the coefficient of x^(w-1-j), as in
// the CRC register, and the polynomial P is given without its x^w term.

#include <array>
#include <cstddef>
#include <cstdint>

namespace reflected_crc {

template <typename Word>
inline constexpr unsigned kWidth = 8 * sizeof(Word);

// x^0: the highest bit.
template <typename Word>
inline constexpr Word kOne = Word{1} << (kWidth<Word> - 1);

// value's low `width` bits in the other order: a polynomial from its normal
// writing (the highest power in the top bit) to its reflected one and back.
constexpr std::uint64_t Reflect(std::uint64_t value, unsigned width) {
  std::uint64_t reflected = 0;
  for (unsigned bit = 0; bit < width; ++bit)
    reflected |= ((value >> bit) & 1u) << (width - 1 - bit);
  return reflected;
}

// value * x mod P.
template <typename Word>
constexpr Word TimesX(Word value, Word poly) {
  return (value >> 1) ^ ((value & 1u) ? poly : Word{0});
}

// x^n mod P. P's constant term is 1, so x is invertible modulo P and n may
// be negative: a step back adds P where needed to clear the constant term,
// then divides by x.
template <typename Word>
constexpr Word XPowerModP(Word poly, long n) {
  Word remainder = kOne<Word>;
  for (; n > 0; --n) remainder = TimesX(remainder, poly);
  for (; n < 0; ++n) {
    remainder = (remainder & kOne<Word>) ? static_cast<Word>(((remainder ^ poly) << 1) | 1u)
                                         : static_cast<Word>(remainder << 1);
  }
  return remainder;
}

// a * b mod P, by Horner's rule over a's terms from the highest power down.
template <typename Word>
constexpr Word MultiplyModP(Word a, Word b, Word poly) {
  Word product = 0;
  for (unsigned bit = 0; bit < kWidth<Word>; ++bit) {
    product = TimesX(product, poly);
    if ((a >> bit) & 1u) product ^= b;
  }
  return product;
}

// The register's step for each byte value.
template <typename Word>
constexpr std::array<Word, 256> Table(Word poly) {
  std::array<Word, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    Word word = n;
    for (int bit = 0; bit < 8; ++bit) word = TimesX(word, poly);
    table[n] = word;
  }
  return table;
}

// The register continued over length bytes.
template <typename Word>
Word Continue(const std::array<Word, 256>& table, Word reg, const std::uint8_t* data,
              std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    reg = table[(reg ^ data[i]) & 0xFFu] ^ static_cast<Word>(reg >> 8);
  return reg;
}

// x^(8 * 2^k) mod P for every k: the shifts by any byte count, made of them.
template <typename Word>
constexpr std::array<Word, 64> ByteShiftPowers(Word poly) {
  std::array<Word, 64> powers{};
  Word power = XPowerModP(poly, 8);
  for (Word& entry : powers) {
    entry = power;
    power = MultiplyModP(power, power, poly);
  }
  return powers;
}

// The CRC of A followed by B, from A's and B's CRCs and B's length, for a
// CRC whose register starts and ends inverted: B's bytes move A's register
// on by x^(8 * length), and the inversions of B's start cancel out.
template <typename Word>
Word Join(const std::array<Word, 64>& byteShiftPowers, Word poly, Word first, Word second,
          std::uint64_t secondLength) {
  Word moved = first;
  for (unsigned k = 0; secondLength != 0; ++k, secondLength >>= 1) {
    if (secondLength & 1u) moved = MultiplyModP(moved, byteShiftPowers[k], poly);
  }
  return moved ^ second;
}

}  // namespace reflected_crc
