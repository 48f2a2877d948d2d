#include "digest/kernels/blake2_compress.h"

#include <bit>

#include "digest/kernels/byte_order.h"

namespace {

template <typename Variant>
using Word = typename Variant::Word;

// G of RFC 7693 on the state words a, b, c, d with the message words x, y.
template <typename Variant>
inline void Mix(Word<Variant> (&v)[16], int a, int b, int c, int d, Word<Variant> x,
                Word<Variant> y) {
  constexpr const int(&r)[4] = Variant::Rotations;
  v[a] = v[a] + v[b] + x;
  v[d] = std::rotr(v[d] ^ v[a], r[0]);
  v[c] = v[c] + v[d];
  v[b] = std::rotr(v[b] ^ v[c], r[1]);
  v[a] = v[a] + v[b] + y;
  v[d] = std::rotr(v[d] ^ v[a], r[2]);
  v[c] = v[c] + v[d];
  v[b] = std::rotr(v[b] ^ v[c], r[3]);
}

// F of RFC 7693: one block into the state, whose counter already counts it;
// last is the final-block flag (zero or all ones).
template <typename Variant>
inline void Compress(Blake2State<Variant>& state, const std::uint8_t* block, Word<Variant> last) {
  using W = Word<Variant>;
  W m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = byte_order::ToFromLittle(byte_order::Load<W>(block + sizeof(W) * i));
  W v[16];
  for (int i = 0; i < 8; ++i) {
    v[i] = state.Hash[i];
    v[i + 8] = Variant::Initial[i];
  }
  v[12] ^= state.Counter[0];
  v[13] ^= state.Counter[1];
  v[14] ^= last;
  for (int round = 0; round < Variant::Rounds; ++round) {
    const std::uint8_t(&s)[16] = kBlake2Sigma[round % 10];
    Mix<Variant>(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
    Mix<Variant>(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
    Mix<Variant>(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
    Mix<Variant>(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
    Mix<Variant>(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
    Mix<Variant>(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
    Mix<Variant>(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
    Mix<Variant>(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
  }
  for (int i = 0; i < 8; ++i) state.Hash[i] ^= v[i] ^ v[i + 8];
}

template <typename Variant>
void Blocks(Blake2State<Variant>& state, const std::uint8_t* blocks, std::size_t count) {
  constexpr std::uint32_t block = kBlake2BlockBytes<Variant>;
  for (; count != 0; --count, blocks += block) {
    Count(state, block);
    Compress(state, blocks, Word<Variant>{0});
  }
}

template <typename Variant>
void Last(Blake2State<Variant>& state, const std::uint8_t* block, std::uint32_t bytes) {
  Count(state, bytes);
  Compress(state, block, kBlake2Final<Variant>);
}

}  // namespace

void Blake2bBlocksPortable(Blake2bState& state, const std::uint8_t* blocks, std::size_t count) {
  Blocks(state, blocks, count);
}

void Blake2sBlocksPortable(Blake2sState& state, const std::uint8_t* blocks, std::size_t count) {
  Blocks(state, blocks, count);
}

void Blake2bLastPortable(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes) {
  Last(state, block, bytes);
}

void Blake2sLastPortable(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes) {
  Last(state, block, bytes);
}
