#include "digest/whirlpool.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "digest/block_kernels.h"
#include "digest/byte_order.h"
#include "digest/whirlpool_avx512.h"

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

namespace {

using Words = std::array<std::uint64_t, 8>;

// Byte n of a word, counted from the most significant.
constexpr std::size_t ByteOf(std::uint64_t word, int n) { return (word >> (56 - 8 * n)) & 0xFF; }

// Word i of one round's substitution, cyclic shift of the columns and
// diffusion, as table look-ups.
inline std::uint64_t MixedWord(const Words& x, int i) {
  return T0[ByteOf(x[i], 0)] ^ T1[ByteOf(x[(i + 7) & 7], 1)] ^ T2[ByteOf(x[(i + 6) & 7], 2)] ^
         T3[ByteOf(x[(i + 5) & 7], 3)] ^ T4[ByteOf(x[(i + 4) & 7], 4)] ^
         T5[ByteOf(x[(i + 3) & 7], 5)] ^ T6[ByteOf(x[(i + 2) & 7], 6)] ^
         T7[ByteOf(x[(i + 1) & 7], 7)];
}

// Written out word by word: as a loop, compilers vectorise it into slow
// emulated gathers.
inline Words RoundTransform(const Words& x) {
  return {MixedWord(x, 0), MixedWord(x, 1), MixedWord(x, 2), MixedWord(x, 3),
          MixedWord(x, 4), MixedWord(x, 5), MixedWord(x, 6), MixedWord(x, 7)};
}

// Adds bits times 2^(8 (31 - lowest)) to the 256-bit big-endian count.
void AddToBitCount(std::uint8_t (&bitCount)[32], std::uint32_t bits, int lowest = 31) {
  unsigned carry = 0;
  for (int i = lowest; i >= 0 && (bits != 0 || carry != 0); --i, bits >>= 8) {
    const unsigned sum = bitCount[i] + (bits & 0xFFu) + carry;
    bitCount[i] = static_cast<std::uint8_t>(sum);
    carry = sum >> 8;
  }
}

}  // namespace

void WhirlpoolStart(WhirlpoolContext& ctx) {
  std::fill(std::begin(ctx.BitCount), std::end(ctx.BitCount), std::uint8_t{0});
  ctx.BufferedBits = 0;
  ctx.ByteIndex = 0;
  ctx.Buffer[0] = 0;
  std::fill(std::begin(ctx.Hash), std::end(ctx.Hash), std::uint64_t{0});
}

void WhirlpoolCountBytes(WhirlpoolContext& ctx, std::uint32_t bytes) {
  AddToBitCount(ctx.BitCount, bytes << 3);
  AddToBitCount(ctx.BitCount, bytes >> 29, 27);  // the bits past 2^32
}

void WhirlpoolAdd(const void* data, std::uint32_t bitLength, WhirlpoolContext& ctx) {
  AddToBitCount(ctx.BitCount, bitLength);
  const auto* source = static_cast<const std::uint8_t*>(data);
  const unsigned gap = (8 - bitLength % 8) % 8;  // high bits of the first byte to skip
  const unsigned rem = static_cast<unsigned>(ctx.BufferedBits) % 8;
  // Kept in locals so that the byte stores into Buffer, which may alias
  // anything, do not force a reload of the counters at every step.
  int index = ctx.ByteIndex;
  int buffered = ctx.BufferedBits;

  const auto compressIfFull = [&] {
    if (buffered == 512) {
      WhirlpoolCompress(ctx);
      index = 0;
      buffered = 0;
    }
  };
  // Merges the top `count` bits of b (count at most 8) after the bits already
  // in Buffer[index], and starts the next byte with the ones that did not fit.
  const auto merge = [&](unsigned b, unsigned count) {
    ctx.Buffer[index] |= static_cast<std::uint8_t>(b >> rem);
    if (rem + count < 8) {
      buffered += static_cast<int>(count);
      return;
    }
    ++index;
    buffered += static_cast<int>(8 - rem);
    compressIfFull();
    ctx.Buffer[index] = static_cast<std::uint8_t>(b << (8 - rem));
    buffered += static_cast<int>(count - (8 - rem));
  };

  std::uint32_t bitsLeft = bitLength;
  std::size_t src = 0;
  if (gap == 0 && rem == 0) {
    // Whole blocks that arrive while Buffer is empty are compressed straight
    // from the input. The context ends as copying each one in and compressing
    // it would leave it: Buffer still empty, its first byte still clear.
    const auto compressBlocks = Kernels().WhirlpoolBlocks;
    if (index == 0 && bitsLeft >= 512 && compressBlocks != nullptr) {
      const std::size_t blocks = bitsLeft / 512;
      compressBlocks(ctx.Hash, source, blocks);
      src = 64 * blocks;
      bitsLeft -= static_cast<std::uint32_t>(512 * blocks);
    }
    // Each merge of aligned input is a plain byte copy followed by clearing
    // the next byte, so whole runs up to the end of the block are copied at once.
    while (bitsLeft > 8) {
      const auto count =
          std::min<std::size_t>((bitsLeft - 1) / 8, 64 - static_cast<std::size_t>(index));
      std::memcpy(ctx.Buffer + index, source + src, count);
      index += static_cast<int>(count);
      buffered += static_cast<int>(8 * count);
      src += count;
      bitsLeft -= static_cast<std::uint32_t>(8 * count);
      compressIfFull();
      ctx.Buffer[index] = 0;
    }
  }
  for (; bitsLeft > 8; bitsLeft -= 8, ++src) {
    merge(((source[src] << gap) & 0xFFu) | (source[src + 1] >> (8 - gap)), 8);
  }
  if (bitsLeft > 0) merge((source[src] << gap) & 0xFFu, bitsLeft);

  ctx.ByteIndex = index;
  ctx.BufferedBits = buffered;
}

void WhirlpoolFinish(WhirlpoolContext& ctx, std::uint8_t* out) {
  ctx.Buffer[ctx.ByteIndex] |= static_cast<std::uint8_t>(0x80u >> (ctx.BufferedBits % 8));
  int next = ctx.ByteIndex + 1;
  if (next > 32) {  // no room left for the 32-byte length in this block
    std::fill(ctx.Buffer + next, ctx.Buffer + 64, std::uint8_t{0});
    WhirlpoolCompress(ctx);
    next = 0;
  }
  std::fill(ctx.Buffer + next, ctx.Buffer + 32, std::uint8_t{0});
  std::memcpy(ctx.Buffer + 32, ctx.BitCount, 32);
  WhirlpoolCompress(ctx);
  for (std::uint64_t word : ctx.Hash) {
    for (int shift = 56; shift >= 0; shift -= 8) *out++ = static_cast<std::uint8_t>(word >> shift);
  }
}

void WhirlpoolCompress(WhirlpoolContext& ctx) {
  if (const auto compressBlocks = Kernels().WhirlpoolBlocks) {
    compressBlocks(ctx.Hash, ctx.Buffer, 1);
  } else {
    WhirlpoolCompressPortable(ctx);
  }
}

void WhirlpoolCompressPortable(WhirlpoolContext& ctx) {
  Words block;
  Words key;
  Words state;
  for (int i = 0; i < 8; ++i) {
    block[i] = byte_order::LoadBig64(ctx.Buffer + 8 * static_cast<std::size_t>(i));
    key[i] = ctx.Hash[i];
    state[i] = block[i] ^ key[i];
  }
  for (int r = 1; r <= 10; ++r) {
    key = RoundTransform(key);
    key[0] ^= RoundConstants[r];
    state = RoundTransform(state);
    for (int i = 0; i < 8; ++i) state[i] ^= key[i];
  }
  for (int i = 0; i < 8; ++i) ctx.Hash[i] ^= state[i] ^ block[i];
}
