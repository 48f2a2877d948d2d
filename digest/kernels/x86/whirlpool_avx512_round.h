#pragma once

// Internal to the digest library: one WHIRLPOOL round in AVX-512 with VBMI
// and GFNI, the whole 64-byte state in one register, shared by the lone
// compression (whirlpool_avx512.cpp) and the stitched one, files compiled
// for those instructions. Everything here has internal linkage, so that no
// copy built for these instructions can stand in for a baseline one at link
// time.

#include <array>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/whirlpool_tables.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

// The whole 64-byte state sits in one register in block order: byte 8i + j is
// byte j of word i, byte 0 being the most significant, so a 64-bit lane holds
// one word with its bytes reversed and rotating the lane left by 8k bits moves
// byte j of the word to byte j + k.

// Byte permutation for the cyclic shift of the columns: column t of word i
// comes from word i - t.
alignas(64) constexpr std::array<std::uint8_t, 64> kShiftColumns = [] {
  std::array<std::uint8_t, 64> index{};
  for (unsigned i = 0; i < 8; ++i) {
    for (unsigned t = 0; t < 8; ++t) {
      index[8 * i + t] = static_cast<std::uint8_t>(8 * ((i - t) & 7) + t);
    }
  }
  return index;
}();

// Multiplication by c in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1 as the bit
// matrix gf2p8affineqb takes: byte 7 - i of the word picks the input bits
// whose sum is output bit i. Column j is c times x^j.
constexpr std::uint64_t MultiplyMatrix(unsigned c) {
  std::uint64_t matrix = 0;
  unsigned column = c;
  for (unsigned j = 0; j < 8; ++j) {
    for (unsigned i = 0; i < 8; ++i) {
      if ((column >> i) & 1u) matrix |= std::uint64_t{1} << (8 * (7 - i) + j);
    }
    column <<= 1;
    if (column & 0x100u) column ^= 0x11Du;
  }
  return matrix;
}
static_assert(MultiplyMatrix(1) == 0x0102040810204080u, "the identity as gf2p8affineqb takes it");

// Every output bit of a byte is its top input bit: 0xFF where the byte is
// 0x80 or more, 0 elsewhere.
constexpr std::uint64_t kTopBitMatrix = 0x8080808080808080u;

struct Constants {
  __m512i sbox[4];
  __m512i shiftColumns;
  __m512i topBit, times2, times4, times5, times8, times9;
};

__m512i Broadcast(std::uint64_t word) { return _mm512_set1_epi64(static_cast<long long>(word)); }

Constants LoadConstants() {
  Constants k;
  for (std::size_t i = 0; i < 4; ++i) k.sbox[i] = _mm512_load_si512(kWhirlpoolSbox.data() + 64 * i);
  k.shiftColumns = _mm512_load_si512(kShiftColumns.data());
  k.topBit = Broadcast(kTopBitMatrix);
  k.times2 = Broadcast(MultiplyMatrix(2));
  k.times4 = Broadcast(MultiplyMatrix(4));
  k.times5 = Broadcast(MultiplyMatrix(5));
  k.times8 = Broadcast(MultiplyMatrix(8));
  k.times9 = Broadcast(MultiplyMatrix(9));
  return k;
}

// Each 64-bit lane between the words' big-endian order and the block order.
__m512i SwapWordBytes(__m512i x) {
  const __m512i reverse = _mm512_set4_epi64(0x08090A0B0C0D0E0F, 0x0001020304050607,
                                            0x08090A0B0C0D0E0F, 0x0001020304050607);
  return _mm512_shuffle_epi8(x, reverse);
}

__m512i Times(__m512i x, __m512i matrix) { return _mm512_gf2p8affine_epi64_epi8(x, matrix, 0); }

// The rotation count is an immediate of the instruction, hence a template.
template <int Bytes>
__m512i RotateBytes(__m512i x) {
  return _mm512_rol_epi64(x, 8 * Bytes);
}

__m512i Xor3(__m512i a, __m512i b, __m512i c) { return _mm512_ternarylogic_epi64(a, b, c, 0x96); }

// Two 128-entry look-ups on the low seven bits, the top bit picking one. The
// designers' 4-bit mini-boxes with in-lane shuffles measured a quarter slower:
// their look-ups depend on one another, three deep.
__m512i Substitute(__m512i x, const Constants& k) {
  const __m512i low = _mm512_permutex2var_epi8(k.sbox[0], x, k.sbox[1]);
  const __m512i high = _mm512_permutex2var_epi8(k.sbox[2], x, k.sbox[3]);
  constexpr int kFirstSelectsSecondOrThird = 0xCA;
  return _mm512_ternarylogic_epi64(Times(x, k.topBit), high, low, kFirstSelectsSecondOrThird);
}

// One round of the cipher, XORed with addend: substitution, cyclic shift of
// the columns, and diffusion by cir(1, 1, 4, 1, 8, 5, 2, 9): output byte j of
// a word sums coefficient k times byte j - k. The three coefficients 1 need
// no product and are summed while the others are multiplied, so that the
// products pass through two XORs only.
__m512i Round(__m512i x, __m512i addend, const Constants& k) {
  const __m512i s = Substitute(_mm512_permutexvar_epi8(k.shiftColumns, x), k);
  const __m512i ones = Xor3(s, RotateBytes<1>(s), RotateBytes<3>(s));
  const __m512i first = Xor3(RotateBytes<2>(Times(s, k.times4)), RotateBytes<4>(Times(s, k.times8)),
                             RotateBytes<5>(Times(s, k.times5)));
  const __m512i second =
      Xor3(RotateBytes<6>(Times(s, k.times2)), RotateBytes<7>(Times(s, k.times9)), ones);
  return Xor3(first, second, addend);
}

}  // namespace
