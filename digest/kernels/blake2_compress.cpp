#include "digest/kernels/blake2_compress.h"

#include <bit>
#include <utility>

#include "digest/kernels/byte_order.h"

namespace {

template <typename Variant>
using Word = typename Variant::Word;

// G of RFC 7693 on the state words A, B, C, D with the message words x, y.
template <typename Variant, int A, int B, int C, int D>
inline void Mix(Word<Variant> (&v)[16], Word<Variant> x, Word<Variant> y) {
  constexpr const int(&r)[4] = Variant::Rotations;
  v[A] = v[A] + x + v[B];
  v[D] = std::rotr(v[D] ^ v[A], r[0]);
  v[C] = v[C] + v[D];
  v[B] = std::rotr(v[B] ^ v[C], r[1]);
  v[A] = v[A] + y + v[B];
  v[D] = std::rotr(v[D] ^ v[A], r[2]);
  v[C] = v[C] + v[D];
  v[B] = std::rotr(v[B] ^ v[C], r[3]);
}

// One round, its message order known when compiled, so that every word has
// a fixed place.
template <typename Variant, int Round>
inline void MixRound(Word<Variant> (&v)[16], const Word<Variant> (&m)[16]) {
  constexpr const std::uint8_t(&s)[16] = kBlake2Sigma[Round % 10];
  Mix<Variant, 0, 4, 8, 12>(v, m[s[0]], m[s[1]]);
  Mix<Variant, 1, 5, 9, 13>(v, m[s[2]], m[s[3]]);
  Mix<Variant, 2, 6, 10, 14>(v, m[s[4]], m[s[5]]);
  Mix<Variant, 3, 7, 11, 15>(v, m[s[6]], m[s[7]]);
  Mix<Variant, 0, 5, 10, 15>(v, m[s[8]], m[s[9]]);
  Mix<Variant, 1, 6, 11, 12>(v, m[s[10]], m[s[11]]);
  Mix<Variant, 2, 7, 8, 13>(v, m[s[12]], m[s[13]]);
  Mix<Variant, 3, 4, 9, 14>(v, m[s[14]], m[s[15]]);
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
  [&]<int... R>(std::integer_sequence<int, R...>) { (MixRound<Variant, R>(v, m), ...); }
  (std::make_integer_sequence<int, Variant::Rounds>{});
  for (int i = 0; i < 8; ++i) state.Hash[i] ^= v[i] ^ v[i + 8];
}

template <typename Variant>
void CompressBlocks(Blake2State<Variant>& state, const std::uint8_t* blocks, std::size_t count,
                    std::uint32_t counted, bool last) {
  const Word<Variant> flag = last ? kBlake2Final<Variant> : Word<Variant>{0};
  for (; count != 0; --count, blocks += kBlake2BlockBytes<Variant>) {
    Count(state, counted);
    Compress(state, blocks, flag);
  }
}

}  // namespace

void Blake2bCompressPortable(Blake2bState& state, const std::uint8_t* blocks, std::size_t count,
                             std::uint32_t counted, bool last) {
  CompressBlocks(state, blocks, count, counted, last);
}

void Blake2sCompressPortable(Blake2sState& state, const std::uint8_t* blocks, std::size_t count,
                             std::uint32_t counted, bool last) {
  CompressBlocks(state, blocks, count, counted, last);
}
