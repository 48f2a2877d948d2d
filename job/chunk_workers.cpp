#include "job/chunk_workers.h"

#include <sched.h>

#include <system_error>

ChunkWorkers::ChunkWorkers(DigestEngines& engines, int cores)
    : engines_(engines), groups_(BalancedGroups(cores)) {
  try {
    for (std::size_t i = 1; i < groups_.size(); ++i) {
      helpers_.emplace_back([this, i] { HelperLoop(groups_[i]); });
    }
  } catch (const std::system_error&) {
    // No thread to be had: feed everything on the caller's thread instead.
    StopHelpers();
    groups_ = BalancedGroups(1);
  }
}

ChunkWorkers::~ChunkWorkers() { StopHelpers(); }

void ChunkWorkers::StopHelpers() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  chunkReady_.notify_all();
  for (auto& helper : helpers_) helper.join();
  helpers_.clear();
}

int ChunkWorkers::AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

void ChunkWorkers::Add(const std::uint8_t* data, std::uint32_t length) {
  {
    std::lock_guard lock(mutex_);
    data_ = data;
    length_ = length;
    groupsPending_ = static_cast<int>(helpers_.size());
    ++chunkNumber_;
  }
  chunkReady_.notify_all();
  Feed(groups_[0]);
  std::unique_lock lock(mutex_);
  groupsDone_.wait(lock, [this] { return groupsPending_ == 0; });
}

void ChunkWorkers::Feed(const std::vector<EngineUnit>& group) {
  for (EngineUnit unit : group) engines_.Add(unit, data_, length_);
}

void ChunkWorkers::HelperLoop(const std::vector<EngineUnit>& group) {
  std::uint64_t chunksSeen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      chunkReady_.wait(lock, [&] { return closing_ || chunkNumber_ != chunksSeen; });
      if (closing_) return;
      chunksSeen = chunkNumber_;
    }
    Feed(group);
    bool last;
    {
      std::lock_guard lock(mutex_);
      last = --groupsPending_ == 0;
    }
    if (last) groupsDone_.notify_one();
  }
}
