#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "job/digest_engines.h"

// Feeds each chunk to every engine, spread over the processor cores. Each
// thread takes the next unit not yet taken, costliest first, so the threads
// end a chunk close together whatever the engines' real speeds. Helper
// threads live as long as this object; Add returns only when every unit has
// taken the whole chunk, so the caller may reuse its buffer at once. With one
// core it feeds everything itself.
class ChunkWorkers {
 public:
  ChunkWorkers(DigestEngines& engines, int cores);
  ~ChunkWorkers();
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  void Add(const std::uint8_t* data, std::uint32_t length);

  // The cores this process may run on.
  static int AvailableCores();

 private:
  void StopHelpers();
  void FeedUntilAllTaken();
  void HelperLoop();

  DigestEngines& engines_;
  std::vector<std::thread> helpers_;
  std::atomic<int> nextUnit_{0};

  std::mutex mutex_;
  std::condition_variable chunkReady_;
  std::condition_variable helpersDone_;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint64_t chunkNumber_ = 0;
  int helpersBusy_ = 0;
  bool closing_ = false;
};
