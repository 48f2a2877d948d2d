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
  if (length < kSplitMinimum || engines.Units.Count() < 2 ||
      !HandToHelpers(engines, data, length, nullptr)) {
    engines.Add(data, length);
    return;
  }
  FeedAndWait();
}

void ChunkWorkers::AddWhile(DigestEngines& engines, const std::uint8_t* data, std::uint32_t length,
                            SideWork& side) {
  // With as many threads feeding chunks as there are helpers, every core is
  // busy already: handing the side work over would only share one.
  const int feeding = feedingWithSideWork_.fetch_add(1) + 1;
  if (feeding > static_cast<int>(helpers_.size()) || !HandToHelpers(engines, data, length, &side)) {
    engines.Add(data, length);
    side.Run();
  } else {
    FeedAndWait();
  }
  feedingWithSideWork_.fetch_sub(1);
}

bool ChunkWorkers::HandToHelpers(DigestEngines& engines, const std::uint8_t* data,
                                 std::uint32_t length, SideWork* side) {
  if (helpers_.empty() || !splitting_.try_lock()) return false;
  {
    std::lock_guard lock(mutex_);
    engines_ = &engines;
    data_ = data;
    length_ = length;
    side_ = side;
    nextPiece_ = 0;
    helpersBusy_ = static_cast<int>(helpers_.size());
    ++chunkNumber_;
  }
  chunkReady_.notify_all();
  return true;
}

void ChunkWorkers::FeedAndWait() {
  WorkUntilAllTaken();
  {
    std::unique_lock lock(mutex_);
    helpersDone_.wait(lock, [this] { return helpersBusy_ == 0; });
  }
  splitting_.unlock();
}

void ChunkWorkers::WorkUntilAllTaken() {
  const EngineUnits& units = engines_->Units;
  const int pieces = units.Count() + (side_ != nullptr ? 1 : 0);
  // The side work is taken second, right after the costliest unit.
  const int sidePlace = side_ == nullptr ? pieces : std::min(1, units.Count());
  for (int i; (i = nextPiece_.fetch_add(1)) < pieces;) {
    if (i == sidePlace) {
      side_->Run();
    } else {
      units[i < sidePlace ? i : i - 1].Add(engines_->Contexts, data_, length_);
    }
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
    WorkUntilAllTaken();
    std::lock_guard lock(mutex_);
    if (--helpersBusy_ == 0) helpersDone_.notify_one();
  }
}
