#pragma once

// Joining the CRCs of two neighbouring pieces of a message, for a reflected
// CRC of any width whose start value equals its final XOR (CRC-32, CRC-32C,
// CRC-64/NVME). Over GF(2), a CRC register that has taken A goes on over B
// as A's register times x^(8|B|) plus B's register from zero, modulo P; the
// start and final XOR add the same term to both sides and cancel, so
//   crc(A B) = crc(A) * x^(8|B|) + crc(B)   (mod P)
// In the reflected form a word's top bit holds the coefficient of x^0, so
// multiplying by x is a shift right, with P's low terms added back where
// x^(width - 1) falls out of the bottom bit.

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc_join {

// Polynomial: P without its x^width term, reflected (0xEDB88320 for CRC-32).
template <typename Word, Word Polynomial>
struct Reflected {
  static constexpr Word TimesX(Word a) { return (a >> 1) ^ ((a & 1) != 0 ? Polynomial : Word{0}); }

  // a * b mod P.
  static constexpr Word Multiply(Word a, Word b) {
    Word product = 0;
    // b's coefficients from x^0 up, a times x^k beside each.
    for (Word bit = Word{1} << (8 * sizeof(Word) - 1); bit != 0; bit >>= 1) {
      if ((b & bit) != 0) product ^= a;
      a = TimesX(a);
    }
    return product;
  }

  // Squares[k] = x^(8 * 2^k) mod P.
  static constexpr std::array<Word, 64> Squares = [] {
    std::array<Word, 64> squares{};
    Word power = Word{1} << (8 * sizeof(Word) - 1);  // x^0
    for (int i = 0; i < 8; ++i) power = TimesX(power);
    for (Word& square : squares) {
      square = power;
      power = Multiply(power, power);
    }
    return squares;
  }();

  // x^(8 * bytes) mod P.
  static constexpr Word ShiftOfBytes(std::uint64_t bytes) {
    Word shift = Word{1} << (8 * sizeof(Word) - 1);
    for (std::size_t k = 0; bytes != 0; ++k, bytes >>= 1) {
      if ((bytes & 1) != 0) shift = Multiply(shift, Squares[k]);
    }
    return shift;
  }

  // The CRC of A B from crc(A), crc(B) and B's length in bytes.
  static constexpr Word Join(Word first, Word second, std::uint64_t secondLength) {
    return Multiply(first, ShiftOfBytes(secondLength)) ^ second;
  }
};

}  // namespace crc_join
