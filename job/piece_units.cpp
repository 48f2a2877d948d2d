#include "job/piece_units.h"

#include <array>
#include <bit>
#include <concepts>

#include "digest/blake3.h"
#include "digest/cksum.h"
#include "digest/crc32.h"
#include "digest/crc32c_crc64nvme.h"

// The CRCs whose running value is the checksum: a piece's value from 0,
// continued over by the value so far.
template <typename Word, Word (*AddBytes)(Word, const void*, std::uint32_t),
          Word (*JoinValues)(Word, Word, std::uint64_t), typename Context>
struct RunningCrcPieces {
  static void Hash(Context& piece, const EngineSettings& /*settings*/, const std::uint8_t* data,
                   std::uint32_t length, std::uint64_t /*offset*/) {
    piece.Value = AddBytes(0, data, length);
  }
  static void Join(Context& whole, const Context& piece, std::uint32_t length) {
    whole.Value = JoinValues(whole.Value, piece.Value, length);
  }
};

template <>
struct Pieces<Algorithm::Crc32>
    : RunningCrcPieces<std::uint32_t, Crc32Add, Crc32Join, Engine<Algorithm::Crc32>::Context> {};
template <>
struct Pieces<Algorithm::Crc32c>
    : RunningCrcPieces<std::uint32_t, Crc32cAdd, Crc32cJoin, Engine<Algorithm::Crc32c>::Context> {};
template <>
struct Pieces<Algorithm::Crc64Nvme> : RunningCrcPieces<std::uint64_t, Crc64NvmeAdd, Crc64NvmeJoin,
                                                       Engine<Algorithm::Crc64Nvme>::Context> {};

// cksum's CRC and SysV sum: a piece's sum from the start, joined on.
template <>
struct Pieces<Algorithm::CksumCrc> {
  using Context = CksumCrcContext;
  static void Hash(Context& piece, const EngineSettings& /*settings*/, const std::uint8_t* data,
                   std::uint32_t length, std::uint64_t /*offset*/) {
    CksumCrcStart(piece);
    CksumCrcAdd(piece, data, length);
  }
  static void Join(Context& whole, const Context& piece, std::uint32_t /*length*/) {
    CksumCrcJoin(whole, piece);
  }
};

template <>
struct Pieces<Algorithm::SysvSum> {
  using Context = SysvSumContext;
  static void Hash(Context& piece, const EngineSettings& /*settings*/, const std::uint8_t* data,
                   std::uint32_t length, std::uint64_t /*offset*/) {
    SysvSumStart(piece);
    SysvSumAdd(piece, data, length);
  }
  static void Join(Context& whole, const Context& piece, std::uint32_t /*length*/) {
    whole.Sum += piece.Sum;
    whole.Length += piece.Length;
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
