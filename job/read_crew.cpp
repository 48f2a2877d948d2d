#include "job/read_crew.h"

#include <system_error>

#include "job/chunk_workers.h"
#include "job/thread_start.h"

ReadCrew::ReadCrew(int cores) {
  try {
    for (int i = 1; i < cores; ++i) helpers_.push_back(StartThread([this] { HelperLoop(); }));
  } catch (const std::system_error&) {
    // Fewer threads than asked for only means fewer readers.
  }
}

ReadCrew::~ReadCrew() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  workReady_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

ReadCrew& ReadCrew::Shared() {
  static ReadCrew crew(ChunkWorkers::AvailableCores());
  return crew;
}

bool ReadCrew::HandOver(Work& work) {
  if (helpers_.empty() || !hired_.try_lock()) return false;
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    helpersBusy_ = static_cast<int>(helpers_.size());
    ++handOvers_;
  }
  workReady_.notify_all();
  return true;
}

void ReadCrew::WaitForHelpers() {
  {
    std::unique_lock lock(mutex_);
    helpersDone_.wait(lock, [this] { return helpersBusy_ == 0; });
    work_ = nullptr;
  }
  hired_.unlock();
}

void ReadCrew::HelperLoop() {
  std::uint64_t seen = 0;
  for (;;) {
    Work* work = nullptr;
    {
      std::unique_lock lock(mutex_);
      workReady_.wait(lock, [&] { return closing_ || handOvers_ != seen; });
      if (closing_) return;
      seen = handOvers_;
      work = work_;
    }
    work->Run();
    std::lock_guard lock(mutex_);
    if (--helpersBusy_ == 0) helpersDone_.notify_one();
  }
}
