#pragma once

#include <atomic>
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
// chunk, so the caller may reuse its buffer at once.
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

  // The cores this process may run on.
  static int AvailableCores();

 private:
  void StopHelpers();
  void FeedUntilAllTaken();
  void HelperLoop();

  std::vector<std::thread> helpers_;
  // Held by the thread whose chunk the helpers work on.
  std::mutex splitting_;
  std::atomic<int> nextUnit_{0};

  std::mutex mutex_;
  std::condition_variable chunkReady_;
  std::condition_variable helpersDone_;
  DigestEngines* engines_ = nullptr;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint64_t chunkNumber_ = 0;
  int helpersBusy_ = 0;
  bool closing_ = false;
};
