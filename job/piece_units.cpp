#include "job/piece_units.h"

#include <array>
#include <bit>
#include <concepts>

#include "digest/blake3.h"
#include "digest/crc32.h"

// CRC-32: a piece's value from 0, continued over by the value so far.
template <>
struct Pieces<Algorithm::Crc32> {
  using Context = Engine<Algorithm::Crc32>::Context;
  static void Hash(Context& piece, const EngineSettings& /*settings*/, const std::uint8_t* data,
                   std::uint32_t length, std::uint64_t /*offset*/) {
    piece.Value = Crc32Add(0, data, length);
  }
  static void Join(Context& whole, const Context& piece, std::uint32_t length) {
    whole.Value = Crc32Join(whole.Value, piece.Value, length);
  }
};

// BLAKE3: a piece is a complete subtree of the tree, as PieceSize is a
// power of two of chunks and every piece starts at a multiple of it.
template <>
struct Pieces<Algorithm::Blake3> {
  using Context = Engine<Algorithm::Blake3>::Context;
  static_assert(PieceSize % kBlake3ChunkBytes == 0 &&
                std::has_single_bit(PieceSize / kBlake3ChunkBytes));
  static void Hash(Context& piece, const EngineSettings& settings, const std::uint8_t* data,
                   std::uint32_t length, std::uint64_t offset) {
    Blake3HashSubtree(piece, settings.Blake3(), offset / kBlake3ChunkBytes, data,
                      length / kBlake3ChunkBytes);
  }
  static void Join(Context& whole, const Context& piece, std::uint32_t /*length*/) {
    Blake3JoinSubtree(whole, piece);
  }
};

namespace {

template <Algorithm A>
concept JoinsPieces = requires(typename Engine<A>::Context& context, const EngineSettings& settings,
                               const std::uint8_t* data, std::uint32_t length,
                               std::uint64_t offset) {
  Pieces<A>::Hash(context, settings, data, length, offset);
  Pieces<A>::Join(context, context, length);
};

template <Algorithm A>
void HashPiece(EngineContexts& piece, const EngineSettings& settings, const std::uint8_t* data,
               std::uint32_t length, std::uint64_t offset) {
  Pieces<A>::Hash(piece.Of<A>(), settings, data, length, offset);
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
