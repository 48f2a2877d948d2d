#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "job/digest_engines.h"

// Feeds each chunk to every engine, spread over the processor cores in
// groups of about equal cost. Helper threads live as long as this object;
// Add returns only when every group has taken the whole chunk, so the caller
// may reuse its buffer at once. With one core it feeds everything itself.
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
  void Feed(const std::vector<EngineUnit>& group);
  void HelperLoop(const std::vector<EngineUnit>& group);

  DigestEngines& engines_;
  std::vector<std::vector<EngineUnit>> groups_;  // groups_[0] runs on the caller's thread
  std::vector<std::thread> helpers_;

  std::mutex mutex_;
  std::condition_variable chunkReady_;
  std::condition_variable groupsDone_;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint64_t chunkNumber_ = 0;
  int groupsPending_ = 0;
  bool closing_ = false;
};
