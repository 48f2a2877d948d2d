#include "cli/ordered_jobs.h"

#include "cli/terminal_progress.h"

#include <system_error>
#include "job/chunk_workers.h"
#include "job/hash_job.h"
#include "job/thread_start.h"

namespace {

// One task's steps: its progress drawn on the terminal, and how it ended
// kept for the task.
class TaskSteps final : public JobSteps {
 public:
  TaskSteps(std::FILE* progressTo, TaskOutcome& outcome)
      : progress_(progressTo), outcome_(outcome) {}

  void Begin(std::uint64_t fileSize) override { progress_.Begin(fileSize); }
  void Advance(std::uint64_t bytesDone) override { progress_.Advance(bytesDone); }
  void End(const TaskOutcome& outcome) override {
    progress_.Clear();
    outcome_ = outcome;
  }
  void CarryOut(const JobStep& step) override {
    // The steps that end a job write the globals the job hands back.
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    Take(step);
  }

 private:
  TerminalProgress progress_;
  TaskOutcome& outcome_;
};

}  // namespace

OrderedJobs::OrderedJobs(const std::atomic<bool>& stop, std::FILE* progressTo, Deliver deliver)
    : stop_(stop),
      progressTo_(progressTo),
      // A few tasks a thread keeps every core busy while the oldest is written.
      ahead_(8 * static_cast<std::size_t>(ChunkWorkers::AvailableCores())),
      deliver_(std::move(deliver)) {
  // With one core the calling thread does the work itself: a thread of its
  // own would only add a hand-over per input.
  // Threads the system will not give only mean less help; with none, the
  // calling thread works as with one core.
  const int cores = ChunkWorkers::AvailableCores();
  try {
    for (int i = 0; cores > 1 && i < cores; ++i)
      threads_.push_back(StartThread([this] { WorkerLoop(); }));
  } catch (const std::system_error&) {
  }
}

OrderedJobs::~OrderedJobs() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  workAdded_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedJobs::Add(HashTask task) {
  if (threads_.empty()) {
    if (task.Read) Run(task);
    deliver_(task);
    return;
  }
  if (held_.size() >= ahead_) DeliverOldest();
  auto entry = std::make_unique<Entry>();
  entry->Task = std::move(task);
  std::lock_guard lock(mutex_);
  if (entry->Task.Read) {
    queued_.push_back(entry.get());
    workAdded_.notify_one();
  } else {
    entry->Done = true;
  }
  held_.push_back(std::move(entry));
}

void OrderedJobs::Finish() {
  while (!held_.empty()) DeliverOldest();
}

void OrderedJobs::DeliverOldest() {
  std::unique_ptr<Entry> oldest;
  {
    std::unique_lock lock(mutex_);
    workDone_.wait(lock, [this] { return held_.front()->Done; });
    oldest = std::move(held_.front());
    held_.pop_front();
  }
  // A finished entry is no worker's any more.
  deliver_(oldest->Task);
}

void OrderedJobs::WorkerLoop() {
  for (;;) {
    Entry* entry = nullptr;
    {
      std::unique_lock lock(mutex_);
      workAdded_.wait(lock, [this] { return closing_ || !queued_.empty(); });
      if (queued_.empty()) return;
      entry = queued_.front();
      queued_.pop_front();
    }
    Run(entry->Task);
    std::lock_guard lock(mutex_);
    entry->Done = true;
    workDone_.notify_all();
  }
}

void OrderedJobs::Run(HashTask& task) {
  if (stop_) {
    task.Outcome = TaskOutcome(TaskOutcome::Kind::Stopped);
    return;
  }
  TaskSteps steps(progressTo_, task.Outcome);
  task.Results.FileName = task.Name;
  TMyThread job(true, task.Results, steps);
  job.Wanted = task.Wanted;
  job.ReadsStandardInput = task.StandardInput;
  job.Source = task.Source;
  job.StopRequested = &stop_;
  job.Execute();
}
