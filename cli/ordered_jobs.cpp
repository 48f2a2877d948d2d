#include "cli/ordered_jobs.h"

#include <system_error>

#include "cli/terminal_progress.h"
#include "job/chunk_workers.h"
#include "job/thread_start.h"

namespace {

// Inputs a batch holds: enough that one hand-off costs little beside their
// work, few enough that the threads end a run close together.
constexpr std::size_t kBatchInputs = 64;

// A lone input's progress, drawn on the terminal.
class ProgressSteps final : public JobSteps {
 public:
  explicit ProgressSteps(std::FILE* progressTo) : progress_(progressTo) {}

  void Begin(std::uint64_t fileSize) override { progress_.Begin(fileSize); }
  void Advance(std::uint64_t bytesDone) override { progress_.Advance(bytesDone); }
  void End(const TaskOutcome&) override { progress_.Clear(); }

 private:
  TerminalProgress progress_;
};

}  // namespace

OrderedJobs::OrderedJobs(const std::atomic<bool>& stop, std::FILE* progressTo, Deliver deliver)
    : stop_(stop), progressTo_(progressTo), deliver_(std::move(deliver)) {
  const int cores = ChunkWorkers::AvailableCores();
  // A few batches a core keep every thread busy while the oldest is handed back.
  aheadBatches_ = 4 * static_cast<std::size_t>(cores);
  ownHasher_.StopAsked = [this] { return stop_.load(); };
  // The calling thread is the last worker. Threads the system will not give
  // only mean less help; with none, it works as with one core.
  try {
    for (int i = 1; i < cores; ++i) threads_.push_back(StartThread([this] { WorkerLoop(); }));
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
    if (task.Read) Run(task, ownHasher_);
    deliver_(task);
    return;
  }
  if (!filling_) {
    filling_ = std::make_unique<Batch>();
    filling_->Tasks.reserve(kBatchInputs);
  }
  filling_->Tasks.push_back(std::move(task));
  if (filling_->Tasks.size() == kBatchInputs) Send();
}

void OrderedJobs::Finish() {
  if (filling_) Send();
  while (!held_.empty()) MakeRoom();
}

void OrderedJobs::Send() {
  while (held_.size() >= aheadBatches_) MakeRoom();
  Batch* batch = filling_.get();
  {
    std::lock_guard lock(mutex_);
    held_.push_back(std::move(filling_));
    queued_.push_back(batch);
  }
  // No call into the system unless a thread is waiting.
  workAdded_.notify_one();
}

void OrderedJobs::MakeRoom() {
  std::unique_lock lock(mutex_);
  if (held_.front()->Done) {
    lock.unlock();
    HandBackOldest();
  } else if (!queued_.empty()) {
    WorkOn(*queued_.front(), lock, ownHasher_);
  } else {
    batchDone_.wait(lock, [this] { return held_.front()->Done || !queued_.empty(); });
  }
}

void OrderedJobs::HandBackOldest() {
  // Done, so no thread touches it any more; only this thread changes held_'s
  // front.
  std::unique_ptr<Batch> oldest;
  {
    std::lock_guard lock(mutex_);
    oldest = std::move(held_.front());
    held_.pop_front();
  }
  for (HashTask& task : oldest->Tasks) deliver_(task);
}

void OrderedJobs::WorkerLoop() {
  FileHasher hasher;
  hasher.StopAsked = [this] { return stop_.load(); };
  std::unique_lock lock(mutex_);
  for (;;) {
    workAdded_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    if (queued_.empty()) return;
    WorkOn(*queued_.front(), lock, hasher);
  }
}

void OrderedJobs::WorkOn(Batch& batch, std::unique_lock<std::mutex>& lock, FileHasher& hasher) {
  ++batch.Workers;
  lock.unlock();
  const std::size_t count = batch.Tasks.size();
  for (std::size_t i; (i = batch.NextTask.fetch_add(1)) < count;) {
    // The last task taken: no other thread need look at this batch.
    if (i + 1 == count) {
      std::lock_guard taken(mutex_);
      if (!queued_.empty() && queued_.front() == &batch) queued_.pop_front();
    }
    HashTask& task = batch.Tasks[i];
    if (task.Read) Run(task, hasher);
  }
  lock.lock();
  // A thread that found every task taken leaves the batch to the others.
  if (!queued_.empty() && queued_.front() == &batch) queued_.pop_front();
  // Every task is taken and every thread that took one has finished it.
  if (--batch.Workers == 0 && !batch.Done) {
    batch.Done = true;
    batchDone_.notify_one();
  }
}

void OrderedJobs::Run(HashTask& task, FileHasher& hasher) {
  if (stop_) {
    task.Outcome = TaskOutcome(TaskOutcome::Kind::Stopped);
    return;
  }
  const HashInput input{task.Name, task.StandardInput, task.Source, task.Wanted};
  if (progressTo_ == nullptr) {
    task.Outcome = hasher.Hash(input, task.Results);
  } else {
    ProgressSteps steps(progressTo_);
    task.Outcome = hasher.Hash(input, task.Results, &steps);
    steps.End(task.Outcome);
  }
  task.Results.HashDone = task.Outcome.HasValues();
}
