#pragma once

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "job/digest_engines.h"

// Feeds each chunk to every unit of a job's engines, spread over the
// processor cores. Each thread takes the next unit not yet taken, costliest
// first, so the threads end a chunk close together whatever the engines' real
// speeds. One set of helper threads serves the whole process (Shared); they
// live as long as this object. A chunk too small to be worth waking them, or
// one that arrives while they work on another thread's chunk, is fed on the
// calling thread alone. Add returns only when every unit has taken the whole
// chunk, so the caller may reuse its buffer at once. AddWhile gives the
// threads one piece of work more beside the units (reading the next chunk):
// the calling thread takes the costliest unit at once, so with a single unit
// it hashes without a pause while a helper reads.
class ChunkWorkers {
 public:
  // Chunks shorter than this are fed on the calling thread.
  static constexpr std::uint32_t kSplitMinimum = 1u << 20;

  // Helpers for cores - 1 further threads.
  explicit ChunkWorkers(int cores);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  // The process's own, made on first use for every core it may run on.
  static ChunkWorkers& Shared();

  void Add(DigestEngines& engines, const std::uint8_t* data, std::uint32_t length);

  // A piece of work that runs beside the units of a chunk.
  class SideWork {
   public:
    virtual void Run() = 0;

   protected:
    ~SideWork() = default;
  };

  // As Add, of a chunk of any length and any number of units, with side
  // work that must not touch data, taken second, after the costliest unit.
  // Without a free helper, or with as many other threads in AddWhile as
  // there are helpers, the chunk is fed first, then the side work runs,
  // both on the calling thread.
  void AddWhile(DigestEngines& engines, const std::uint8_t* data, std::uint32_t length,
                SideWork& side);
  template <std::invocable Side>
  void AddWhile(DigestEngines& engines, const std::uint8_t* data, std::uint32_t length, Side side) {
    struct Wrapped final : SideWork {
      explicit Wrapped(Side& work) : work_(work) {}
      void Run() override { work_(); }
      Side& work_;
    } wrapped(side);
    AddWhile(engines, data, length, wrapped);
  }

  // The cores this process may run on.
  static int AvailableCores();

 private:
  void StopHelpers();
  // Sets the helpers to the chunk's work, the units and side work (if any);
  // false when none is free. On true the caller holds splitting_ until
  // FeedAndWait.
  bool HandToHelpers(DigestEngines& engines, const std::uint8_t* data, std::uint32_t length,
                     SideWork* side);
  // Takes the work still left, waits for the helpers, releases splitting_.
  void FeedAndWait();
  // Takes the next piece of work until none is left.
  void WorkUntilAllTaken();
  void HelperLoop();

  std::vector<std::thread> helpers_;
  // Held by the thread whose chunk the helpers work on.
  std::mutex splitting_;
  std::atomic<int> nextPiece_{0};
  std::atomic<int> feedingWithSideWork_{0};  // threads in AddWhile

  std::mutex mutex_;
  std::condition_variable chunkReady_;
  std::condition_variable helpersDone_;
  DigestEngines* engines_ = nullptr;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
  SideWork* side_ = nullptr;
  std::uint64_t chunkNumber_ = 0;
  int helpersBusy_ = 0;
  bool closing_ = false;
};
