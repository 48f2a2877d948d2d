#include "digest/kernels/whirlpool_tables.h"

#include <bit>

namespace {

using Sbox = std::array<std::uint8_t, 256>;
using MiniBox = std::array<std::uint8_t, 16>;

// The S-box is built from the designers' three 4-bit mini-boxes instead of
// being typed out: 48 small numbers are easier to get right than 256.
constexpr MiniBox kExponentialBox = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3,
                                     0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
constexpr MiniBox kRandomBox = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF,
                                0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};

constexpr MiniBox Inverse(const MiniBox& box) {
  MiniBox inverse{};
  for (std::uint8_t x = 0; x < 16; ++x) inverse[box[x]] = x;
  return inverse;
}

constexpr Sbox MakeSbox() {
  constexpr MiniBox e = kExponentialBox;
  constexpr MiniBox eInverse = Inverse(kExponentialBox);
  Sbox sbox{};
  for (unsigned x = 0; x < 256; ++x) {
    const unsigned high = e[x >> 4];
    const unsigned low = eInverse[x & 0xF];
    const unsigned mixed = kRandomBox[high ^ low];
    sbox[x] = static_cast<std::uint8_t>(e[high ^ mixed] << 4 | eInverse[low ^ mixed]);
  }
  return sbox;
}

constexpr Sbox kSbox = MakeSbox();
static_assert(kSbox[0x00] == 0x18 && kSbox[0x0F] == 0x52 && kSbox[0x80] == 0x97 &&
              kSbox[0xFF] == 0x86);

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
  unsigned product = 0;
  unsigned factor = a;
  for (; b != 0; b >>= 1) {
    if (b & 1u) product ^= factor;
    factor <<= 1;
    if (factor & 0x100u) factor ^= 0x11Du;
  }
  return static_cast<std::uint8_t>(product);
}

// First row of the circulant diffusion matrix cir(1, 1, 4, 1, 8, 5, 2, 9).
constexpr std::array<std::uint8_t, 8> kDiffusionRow = {1, 1, 4, 1, 8, 5, 2, 9};

constexpr WhirlpoolTable MakeTable(int rotationBytes) {
  WhirlpoolTable table{};
  for (unsigned x = 0; x < 256; ++x) {
    std::uint64_t word = 0;
    for (std::uint8_t factor : kDiffusionRow) word = word << 8 | GfMultiply(kSbox[x], factor);
    table[x] = std::rotr(word, 8 * rotationBytes);
  }
  return table;
}

constexpr std::array<std::uint64_t, 11> MakeRoundConstants() {
  std::array<std::uint64_t, 11> constants{};
  for (unsigned r = 1; r <= 10; ++r) {
    for (unsigned j = 0; j < 8; ++j) constants[r] = constants[r] << 8 | kSbox[8 * (r - 1) + j];
  }
  return constants;
}

}  // namespace

constexpr WhirlpoolTable T0 = MakeTable(0);
constexpr WhirlpoolTable T1 = MakeTable(1);
constexpr WhirlpoolTable T2 = MakeTable(2);
constexpr WhirlpoolTable T3 = MakeTable(3);
constexpr WhirlpoolTable T4 = MakeTable(4);
constexpr WhirlpoolTable T5 = MakeTable(5);
constexpr WhirlpoolTable T6 = MakeTable(6);
constexpr WhirlpoolTable T7 = MakeTable(7);
constexpr std::array<std::uint64_t, 11> RoundConstants = MakeRoundConstants();

static_assert(T0[0] == 0x18186018C07830D8u && T7[0] == 0x186018C07830D818u);
static_assert(RoundConstants[0] == 0 && RoundConstants[1] == 0x1823C6E887B8014Fu &&
              RoundConstants[10] == 0xCA2DBF07AD5A8333u);

// The S-box alone, for the vector rounds' byte look-ups.
alignas(64) constexpr std::array<std::uint8_t, 256> kWhirlpoolSbox = kSbox;
