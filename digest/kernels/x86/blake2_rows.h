#pragma once

// Internal to the digest library: BLAKE2's compression with its sixteen
// state words as four vectors, each a row of RFC 7693's 4x4 matrix, written
// once over a vector type's operations. Each instruction set's file includes
// it with its own compiler flags; everything here has internal linkage, so
// that no copy built for one instruction set can stand in for another's at
// link time.
//
// Ops provides: Variant (Blake2b or Blake2s), Vector (four of its words),
// Load and Store (four words at any address), Set (four words, lane 0
// first), Add, Xor, RotateRight<n> (each word), Turn<k> (lane j takes lane
// j + k mod 4), Message (a block as the file keeps it), LoadMessage and
// Words<row>(message): the StepWords of a round whose message order is
// kBlake2Sigma[row], as kRowOrder lays them out.
//
// The column step mixes the four columns at once, lane j being column j.
// For the diagonal step row b stays where it is and rows a, c and d turn, so
// that lane j holds the diagonal through b's word j: the turns of a, c and d
// then wait on nothing that the step before has just computed, while b's
// would lie on the chain from one step to the next.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/kernels/blake2_variants.h"

namespace {

// For each row of kBlake2Sigma, the message words of a round in the order
// the rows take them: the column step's first and second words (lane j:
// column j's), then the diagonal step's (lane j: the diagonal through word j
// of row b, which is G's diagonal (j + 3) mod 4).
constexpr std::array<std::array<std::uint8_t, 16>, 10> kRowOrder = [] {
  std::array<std::array<std::uint8_t, 16>, 10> order{};
  for (int row = 0; row < 10; ++row) {
    for (int j = 0; j < 4; ++j) {
      const int diagonal = (j + 3) % 4;
      order[row][j] = kBlake2Sigma[row][2 * j];
      order[row][4 + j] = kBlake2Sigma[row][2 * j + 1];
      order[row][8 + j] = kBlake2Sigma[row][8 + 2 * diagonal];
      order[row][12 + j] = kBlake2Sigma[row][9 + 2 * diagonal];
    }
  }
  return order;
}();

// The immediate of a four-lane permute by which lane j takes lane j + k mod 4.
constexpr int TurnImmediate(int k) {
  int immediate = 0;
  for (int j = 0; j < 4; ++j) immediate |= ((j + k) % 4) << (2 * j);
  return immediate;
}

template <typename Ops>
struct StepWords {
  using Vector = typename Ops::Vector;
  Vector columnFirst, columnSecond, diagonalFirst, diagonalSecond;
};

template <typename Ops>
struct Rows {
  typename Ops::Vector a, b, c, d;
};

// Half of G on all four lanes: a takes b and the message word m, d and b
// take their rotations First and Second.
template <typename Ops, int First, int Second>
inline void HalfMix(Rows<Ops>& s, typename Ops::Vector m) {
  s.a = Ops::Add(Ops::Add(s.a, m), s.b);
  s.d = Ops::template RotateRight<First>(Ops::Xor(s.d, s.a));
  s.c = Ops::Add(s.c, s.d);
  s.b = Ops::template RotateRight<Second>(Ops::Xor(s.b, s.c));
}

template <typename Ops>
inline void Mix(Rows<Ops>& s, typename Ops::Vector first, typename Ops::Vector second) {
  constexpr const int(&r)[4] = Ops::Variant::Rotations;
  HalfMix<Ops, r[0], r[1]>(s, first);
  HalfMix<Ops, r[2], r[3]>(s, second);
}

template <typename Ops>
inline void Round(Rows<Ops>& s, const StepWords<Ops>& words) {
  Mix(s, words.columnFirst, words.columnSecond);
  s.a = Ops::template Turn<3>(s.a);
  s.c = Ops::template Turn<1>(s.c);
  s.d = Ops::template Turn<2>(s.d);
  Mix(s, words.diagonalFirst, words.diagonalSecond);
  s.a = Ops::template Turn<1>(s.a);
  s.c = Ops::template Turn<3>(s.c);
  s.d = Ops::template Turn<2>(s.d);
}

// One block into the chaining value's two halves; counterAndFlag is what row
// d takes beside the initial value: the counter's two words, the final-block
// flag and zero.
template <typename Ops>
inline void Compress(typename Ops::Vector& low, typename Ops::Vector& high,
                     const std::uint8_t* block, typename Ops::Vector counterAndFlag) {
  using Variant = typename Ops::Variant;
  Rows<Ops> s{low, high, Ops::Load(Variant::Initial),
              Ops::Xor(Ops::Load(Variant::Initial + 4), counterAndFlag)};
  const typename Ops::Message message = Ops::LoadMessage(block);
  [&]<int... R>(std::integer_sequence<int, R...>) {
    (Round(s, Ops::template Words<R % 10>(message)), ...);
  }
  (std::make_integer_sequence<int, Variant::Rounds>{});
  low = Ops::Xor(low, Ops::Xor(s.a, s.c));
  high = Ops::Xor(high, Ops::Xor(s.b, s.d));
}

template <typename Ops>
void CompressBlocks(Blake2State<typename Ops::Variant>& state, const std::uint8_t* blocks,
                    std::size_t count) {
  using Variant = typename Ops::Variant;
  constexpr std::uint32_t block = kBlake2BlockBytes<Variant>;
  typename Ops::Vector low = Ops::Load(state.Hash);
  typename Ops::Vector high = Ops::Load(state.Hash + 4);
  for (; count != 0; --count, blocks += block) {
    Count(state, block);
    Compress<Ops>(low, high, blocks, Ops::Set(state.Counter[0], state.Counter[1], 0, 0));
  }
  Ops::Store(state.Hash, low);
  Ops::Store(state.Hash + 4, high);
}

template <typename Ops>
void CompressLast(Blake2State<typename Ops::Variant>& state, const std::uint8_t* block,
                  std::uint32_t bytes) {
  using Variant = typename Ops::Variant;
  Count(state, bytes);
  typename Ops::Vector low = Ops::Load(state.Hash);
  typename Ops::Vector high = Ops::Load(state.Hash + 4);
  Compress<Ops>(low, high, block,
                Ops::Set(state.Counter[0], state.Counter[1], kBlake2Final<Variant>, 0));
  Ops::Store(state.Hash, low);
  Ops::Store(state.Hash + 4, high);
}

}  // namespace
