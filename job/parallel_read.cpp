#include "job/parallel_read.h"

#include <cstdlib>
#include <new>

#include "digest/paths/path_table.h"
#include "job/chunk_buffer.h"
#include "job/engine_units.h"
#include "job/piece_units.h"

namespace {

// Nanoseconds to read a byte from the page cache on one core (cat, 1 GiB in
// 0.075 s on the development machine).
constexpr double kReadNsPerByte = 0.075;

constexpr std::uint32_t kPiecesPerChunk = ChunkSize / PieceSize;
// Two chunk buffers' worth.
constexpr std::size_t kMostSlots = std::size_t{2} * kPiecesPerChunk;

AlgorithmSet Without(AlgorithmSet all, AlgorithmSet some) {
  AlgorithmSet rest;
  for (const AlgorithmInfo& info : Algorithms) {
    if (all.Has(info.Id) && !some.Has(info.Id)) rest.Add(info.Id);
  }
  return rest;
}

// The wanted algorithms fed in order, whole pieces at a time, on the calling
// thread.
AlgorithmSet InOrder(AlgorithmSet wanted) { return Without(wanted, SplitAlgorithms()); }

using SlotState = PieceRead::SlotState;

// One file's pieces, shared by the threads that read them.
class Pass final : public ReadCrew::Work {
 public:
  Pass(const InputFile& file, CachedReadFunction read, std::span<PieceRead::Slot> slots,
       std::span<std::uint8_t* const> buffers, AlgorithmSet split, bool fedInOrder,
       const EngineSettings& settings, std::uint64_t first)
      : file_(file),
        read_(read),
        slots_(slots),
        buffers_(buffers),
        settings_(settings),
        pieces_(file.Size() / PieceSize),
        fedInOrder_(fedInOrder),
        first_(first),
        next_(first),
        consumed_(first) {
    for (const PieceUnit& unit : PieceUnits()) {
      if (split.Has(unit.Id)) split_[splitCount_++] = &unit;
    }
  }

  // Reads the first piece on the calling thread: whether it came whole.
  bool FirstCameWhole() {
    return first_ < pieces_ && ReadNext(kCallersPlace) == Claim::Read &&
           SlotOf(first_).State.load(std::memory_order_relaxed) == SlotState::Whole;
  }

  // A crew thread's part: reads pieces until none is left for it.
  void Run() override {
    const std::size_t place = crewSeen_.fetch_add(1, std::memory_order_relaxed) + 1;
    // With more threads than places a piece can be read into, the rest stay out.
    if (!fedInOrder_ && place >= slots_.size()) return;
    for (;;) {
      const std::uint32_t seen = freed_.load(std::memory_order_acquire);
      const Claim claim = ReadNext(place);
      if (claim == Claim::None) return;
      if (claim == Claim::WindowFull) freed_.wait(seen, std::memory_order_acquire);
    }
  }

  // The calling thread's part: feeds the pieces in order, reading pieces
  // itself while the next one is not there.
  PieceRead::End Feed(DigestEngines& engines, const std::function<bool()>& stopAsked,
                      const std::function<void(std::uint64_t)>& chunkDone) {
    const EngineUnits inOrder(InOrder(engines.Wanted));
    PieceRead::End end{first_ * PieceSize};
    for (std::uint64_t index = first_; index < pieces_;) {
      PieceRead::Slot& slot = SlotOf(index);
      const SlotState state = slot.State.load(std::memory_order_acquire);
      if (state == SlotState::Empty) {
        // Another thread has it: read a later piece meanwhile, or wait.
        if (ReadNext(kCallersPlace) != Claim::Read)
          slot.State.wait(SlotState::Empty, std::memory_order_acquire);
        continue;
      }
      if (state == SlotState::NotWhole) break;
      for (std::size_t i = 0; i < splitCount_; ++i)
        split_[i]->Join(engines.Contexts, slot.Piece, PieceSize);
      for (const EngineUnit& unit : inOrder) unit.Add(engines.Contexts, DataOf(index), PieceSize);
      slot.State.store(SlotState::Empty, std::memory_order_relaxed);
      consumed_.store(++index, std::memory_order_release);
      Free();
      end.BytesDone = index * PieceSize;
      if (end.BytesDone % ChunkSize == 0) chunkDone(end.BytesDone);
      if (stopAsked()) {
        end.Stopped = true;
        break;
      }
    }
    EndClaims();
    return end;
  }

 private:
  enum class Claim { Read, WindowFull, None };

  // The calling thread's place in the buffers; the crew's follow it.
  static constexpr std::size_t kCallersPlace = 0;

  PieceRead::Slot& SlotOf(std::uint64_t index) { return slots_[index % slots_.size()]; }
  // Piece-sized place number place in the buffers.
  std::uint8_t* Place(std::size_t place) {
    return buffers_[place / kPiecesPerChunk] + std::size_t{PieceSize} * (place % kPiecesPerChunk);
  }
  // Where a piece fed in order lies from its read to its feeding: its slot's place.
  std::uint8_t* DataOf(std::uint64_t index) { return Place(index % slots_.size()); }

  // Takes the next piece and reads it, if one is left whose slot is free:
  // into its slot's place when it is fed in order, else into the reading
  // thread's own place, which stays in that core's cache from piece to piece.
  Claim ReadNext(std::size_t place) {
    std::uint64_t index = next_.load(std::memory_order_relaxed);
    do {
      if (over_.load(std::memory_order_relaxed) || index >= pieces_) return Claim::None;
      if (index >= consumed_.load(std::memory_order_acquire) + slots_.size())
        return Claim::WindowFull;
    } while (!next_.compare_exchange_weak(index, index + 1, std::memory_order_relaxed));
    ReadPiece(index, fedInOrder_ ? DataOf(index) : Place(place));
    return Claim::Read;
  }

  void ReadPiece(std::uint64_t index, std::uint8_t* data) {
    PieceRead::Slot& slot = SlotOf(index);
    const std::uint64_t offset = index * PieceSize;
    const bool whole = file_.ReadCachedAt(data, PieceSize, offset, read_) == PieceSize;
    if (whole) {
      for (std::size_t i = 0; i < splitCount_; ++i)
        split_[i]->Hash(slot.Piece, settings_, data, PieceSize, offset);
    } else {
      // The pieces end here: none after it is taken.
      EndClaims();
    }
    slot.State.store(whole ? SlotState::Whole : SlotState::NotWhole, std::memory_order_release);
    slot.State.notify_all();
  }

  // Wakes the crew's threads that wait for a free slot.
  void Free() {
    freed_.fetch_add(1, std::memory_order_release);
    freed_.notify_all();
  }

  void EndClaims() {
    over_.store(true, std::memory_order_relaxed);
    Free();
  }

  const InputFile& file_;
  const CachedReadFunction read_;
  const std::span<PieceRead::Slot> slots_;
  const std::span<std::uint8_t* const> buffers_;
  const EngineSettings& settings_;  // the whole's, which it was started with
  const std::uint64_t pieces_;      // whole pieces at the size the file had at its open
  const bool fedInOrder_;           // whether any wanted algorithm takes the pieces' bytes in order
  const std::uint64_t first_;
  std::array<const PieceUnit*, AlgorithmCount> split_{};
  std::size_t splitCount_ = 0;

  std::atomic<std::uint64_t> next_;      // the next piece to take
  std::atomic<std::uint64_t> consumed_;  // pieces fed, whose slots are free again
  std::atomic<std::uint32_t> freed_{0};  // moves when a slot is freed or taking ends
  std::atomic<bool> over_{false};        // no piece more is taken
  std::atomic<std::size_t> crewSeen_{0};
};

}  // namespace

bool ReadInPiecesPays(AlgorithmSet wanted, std::uint64_t size) {
  // A file one read takes whole, or nearly, is left to that read.
  if (size <= ChunkSize) return false;
  // The pieces of the algorithms that join them spread over every core; the
  // rest are fed in order on one. Where feeding those costs more a byte than
  // reading, the one read loop, which reads the next chunk on another core
  // while the engines hash this one, is already bound by the hashing.
  double inOrder = 0;
  for (const EngineUnit& unit : EngineUnits(InOrder(wanted))) inOrder += CostPerByte(unit.Members);
  return inOrder < kReadNsPerByte;
}

PieceRead::End PieceRead::Run(const InputFile& file, CachedReadFunction read,
                              DigestEngines& engines, std::span<std::uint8_t* const> buffers,
                              std::uint64_t from, const std::function<bool()>& stopAsked,
                              const std::function<void(std::uint64_t)>& chunkDone, ReadCrew& crew) {
  if (stopAsked()) return {from, true};
  if (!slots_) slots_.reset(new (std::nothrow) Slot[kMostSlots]);
  // Without the slots, the one read loop reads it all.
  if (!slots_) return {from, false};
  const std::span<Slot> slots(slots_.get(), std::min(kMostSlots, buffers.size() * kPiecesPerChunk));
  for (Slot& slot : slots) slot.State.store(SlotState::Empty, std::memory_order_relaxed);
  Pass pass(file, read, slots, buffers, SplitAlgorithms() & engines.Wanted,
            !InOrder(engines.Wanted).Empty(), engines.Settings, from / PieceSize);
  if (!pass.FirstCameWhole()) return {from, false};
  End end;
  crew.Run(pass, [&] { end = pass.Feed(engines, stopAsked, chunkDone); });
  return end;
}
