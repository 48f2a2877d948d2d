#include "job/chunk_workers.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

#include "job/thread_start.h"

ChunkWorkers::ChunkWorkers(int cores) {
  const int helpers = std::clamp(cores, 1, AlgorithmCount) - 1;
  try {
    for (int i = 0; i < helpers; ++i) helpers_.push_back(StartThread([this] { HelperLoop(); }));
  } catch (const std::system_error&) {
    // Fewer threads than asked for only means less help.
  }
}

ChunkWorkers::~ChunkWorkers() { StopHelpers(); }

ChunkWorkers& ChunkWorkers::Shared() {
  static ChunkWorkers workers(AvailableCores());
  return workers;
}

void ChunkWorkers::StopHelpers() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  chunkReady_.notify_all();
  for (auto& helper : helpers_) helper.join();
}

int ChunkWorkers::AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

void ChunkWorkers::Add(DigestEngines& engines, const std::uint8_t* data, std::uint32_t length) {
  std::unique_lock splitting(splitting_, std::defer_lock);
  if (helpers_.empty() || length < kSplitMinimum || engines.Units.Count() < 2 ||
      !splitting.try_lock()) {
    engines.Add(data, length);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    engines_ = &engines;
    data_ = data;
    length_ = length;
    nextUnit_ = 0;
    helpersBusy_ = static_cast<int>(helpers_.size());
    ++chunkNumber_;
  }
  chunkReady_.notify_all();
  FeedUntilAllTaken();
  std::unique_lock lock(mutex_);
  helpersDone_.wait(lock, [this] { return helpersBusy_ == 0; });
}

void ChunkWorkers::FeedUntilAllTaken() {
  const EngineUnits& units = engines_->Units;
  for (int i; (i = nextUnit_.fetch_add(1)) < units.Count();) {
    units[i].Add(engines_->Contexts, data_, length_);
  }
}

void ChunkWorkers::HelperLoop() {
  std::uint64_t chunksSeen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      chunkReady_.wait(lock, [&] { return closing_ || chunkNumber_ != chunksSeen; });
      if (closing_) return;
      chunksSeen = chunkNumber_;
    }
    FeedUntilAllTaken();
    std::lock_guard lock(mutex_);
    if (--helpersBusy_ == 0) helpersDone_.notify_one();
  }
}
