#pragma once

// Units whose work over a range of bytes splits into pieces that are hashed
// apart, on any threads, and joined in order: so a big file is hashed on
// several cores, each piece while it is still in the cache of the core that
// read it. An algorithm takes part by specializing Pieces<A> once, in
// piece_units.cpp; everything else (PieceUnits, SplitAlgorithms, whether the
// job reads a file in pieces) follows from the specializations there.
//
// Pieces<A> has, on A's own context type (Engine<A>::Context):
//   Hash(piece, settings, data, length, offset)
//       leaves in piece, whatever it held before, what Join needs of the
//       length bytes at data, which stand at offset in the message, for the
//       run's settings (those whole was started with)
//   Join(whole, piece, length)
//       advances whole, which has taken exactly the message's bytes before
//       the piece's, as if its Add had taken the piece's length bytes
//
// The terms the job keeps, and a unit may rely on:
//   - every piece is PieceSize bytes at an offset that is a multiple of
//     PieceSize, so it covers whole blocks of any engine (whole subtrees of a
//     tree hash whose leaves divide PieceSize);
//   - pieces are hashed in any order, each on a context of its own, on any
//     thread; Join runs in the message's order, on the thread that owns
//     whole, after that piece's Hash has returned;
//   - whole sees Start, then Adds and Joins in the message's order, then
//     Finish: a message may end with a joined piece, even its first;
//   - Hash and Join are engines' code: no allocation, no state outside the
//     contexts, exact for every input.

#include <cstdint>
#include <span>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/chunk_buffer.h"

// The length of every piece: 256 KiB, which stays in a core's own cache
// between its read and its hash.
inline constexpr std::uint32_t PieceSize = std::uint32_t{256} << 10;
static_assert(ChunkSize % PieceSize == 0);

template <Algorithm A>
struct Pieces;

// One algorithm's piece functions on the contexts of a job.
struct PieceUnit {
  Algorithm Id;
  void (*Hash)(EngineContexts& piece, const EngineSettings& settings, const std::uint8_t* data,
               std::uint32_t length, std::uint64_t offset);
  void (*Join)(EngineContexts& whole, EngineContexts& piece, std::uint32_t length);
};

// Every algorithm that joins pieces, in the table's order.
std::span<const PieceUnit> PieceUnits();

// The algorithms of PieceUnits.
AlgorithmSet SplitAlgorithms();
