#include "job/read_crew.h"

#include <system_error>

#include "job/chunk_workers.h"
#include "job/thread_start.h"

ReadCrew::ReadCrew(int cores) {
  try {
    for (int i = 1; i < cores; ++i) threads_.push_back(StartThread([this] { CrewLoop(); }));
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
  for (std::thread& thread : threads_) thread.join();
}

ReadCrew& ReadCrew::Shared() {
  static ReadCrew crew(ChunkWorkers::AvailableCores());
  return crew;
}

bool ReadCrew::HandOver(Work& work) {
  if (threads_.empty() || !hired_.try_lock()) return false;
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    busy_ = static_cast<int>(threads_.size());
    ++handOvers_;
  }
  workReady_.notify_all();
  return true;
}

void ReadCrew::WaitForCrew() {
  {
    std::unique_lock lock(mutex_);
    crewDone_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
  }
  hired_.unlock();
}

void ReadCrew::CrewLoop() {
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
    if (--busy_ == 0) crewDone_.notify_one();
  }
}
