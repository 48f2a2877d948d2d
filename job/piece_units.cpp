#include "job/piece_units.h"

#include <array>
#include <concepts>

#include "digest/crc32.h"

// CRC-32: a piece's value from 0, continued over by the value so far.
template <>
struct Pieces<Algorithm::Crc32> {
  using Context = Engine<Algorithm::Crc32>::Context;
  static void Hash(Context& piece, const std::uint8_t* data, std::uint32_t length,
                   std::uint64_t /*offset*/) {
    piece.Value = Crc32Add(0, data, length);
  }
  static void Join(Context& whole, const Context& piece, std::uint32_t length) {
    whole.Value = Crc32Join(whole.Value, piece.Value, length);
  }
};

namespace {

template <Algorithm A>
concept JoinsPieces = requires(typename Engine<A>::Context& context, const std::uint8_t* data,
                               std::uint32_t length, std::uint64_t offset) {
  Pieces<A>::Hash(context, data, length, offset);
  Pieces<A>::Join(context, context, length);
};

template <Algorithm A>
void HashPiece(EngineContexts& piece, const std::uint8_t* data, std::uint32_t length,
               std::uint64_t offset) {
  Pieces<A>::Hash(piece.Of<A>(), data, length, offset);
}

template <Algorithm A>
void JoinPiece(EngineContexts& whole, EngineContexts& piece, std::uint32_t length) {
  Pieces<A>::Join(whole.Of<A>(), piece.Of<A>(), length);
}

constexpr int kSplitCount = [] {
  int count = 0;
  ForEachAlgorithm([&](auto a) { count += JoinsPieces<a()> ? 1 : 0; });
  return count;
}();

constexpr auto kPieceUnits = [] {
  std::array<PieceUnit, kSplitCount> units{};
  std::size_t next = 0;
  ForEachAlgorithm([&](auto a) {
    if constexpr (JoinsPieces<a()>) units[next++] = {a(), HashPiece<a()>, JoinPiece<a()>};
  });
  return units;
}();

}  // namespace

std::span<const PieceUnit> PieceUnits() { return kPieceUnits; }

AlgorithmSet SplitAlgorithms() {
  AlgorithmSet split;
  for (const PieceUnit& unit : kPieceUnits) split.Add(unit.Id);
  return split;
}
