#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/digest_engines.h"
#include "job/input_file.h"
#include "job/read_crew.h"

// Whether a regular file of size bytes is read in pieces (PieceRead) for the
// wanted algorithms, rather than by the one read loop alone: the one rule.
bool ReadInPiecesPays(AlgorithmSet wanted, std::uint64_t size);

// Reads a regular file's whole pieces (PieceSize bytes, job/piece_units.h)
// with reads at offsets, on the calling thread and the crew's threads at
// once, and feeds them to the engines in order. Each thread hashes the
// pieces it read for the algorithms that join pieces while they are in its
// cache; the calling thread joins them in order and feeds the other wanted
// algorithms. Only what the page cache holds is read here: the first piece
// that does not come whole (the file's end, or a shrunk file's, a failed
// read, bytes still on the disk) ends the pieces, for the one read loop to
// read on from there in order and tell a failure as it always told it.
// The pieces lie in the chunk buffers, a window of them at once, so memory
// stays as it was; slots for the pieces' contexts are kept from file to file.
class PieceRead {
 public:
  struct End {
    std::uint64_t BytesDone = 0;  // fed to the engines, where the one read loop goes on
    bool Stopped = false;
  };

  // Reads file, open, from from on (a multiple of PieceSize, the bytes
  // engines have taken) into buffers (each ChunkSize bytes): calls chunkDone
  // with the bytes done at each chunk's end, and looks at stopAsked before
  // the first read and after each piece. The crew is called only once the
  // first piece came whole: a file on its disk costs one read here, of the
  // bytes the one read loop reads next.
  End Run(const InputFile& file, CachedReadFunction read, DigestEngines& engines,
          std::span<std::uint8_t* const> buffers, std::uint64_t from,
          const std::function<bool()>& stopAsked,
          const std::function<void(std::uint64_t)>& chunkDone, ReadCrew& crew = ReadCrew::Shared());

  enum class SlotState : std::uint8_t { Empty, Whole, NotWhole };
  struct Slot {
    std::atomic<SlotState> State{SlotState::Empty};
    EngineContexts Piece;  // the split algorithms' contexts of the piece
  };

 private:
  std::unique_ptr<Slot[]> slots_;
};
