#include "digest/kernels/whirlpool_compress.h"

#include <array>

#include "digest/kernels/byte_order.h"
#include "digest/kernels/whirlpool_tables.h"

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

}  // namespace

void WhirlpoolBlocksPortable(std::uint64_t (&hash)[8], const std::uint8_t* blocks,
                             std::size_t count) {
  for (; count != 0; --count, blocks += 64) {
    Words block;
    Words key;
    Words state;
    for (int i = 0; i < 8; ++i) {
      block[i] = byte_order::LoadBig64(blocks + 8 * static_cast<std::size_t>(i));
      key[i] = hash[i];
      state[i] = block[i] ^ key[i];
    }
    for (int r = 1; r <= 10; ++r) {
      key = RoundTransform(key);
      key[0] ^= RoundConstants[r];
      state = RoundTransform(state);
      for (int i = 0; i < 8; ++i) state[i] ^= key[i];
    }
    for (int i = 0; i < 8; ++i) hash[i] ^= state[i] ^ block[i];
  }
}
