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
  // With one core the calling thread does the work itself: a thread of its
  // own would only add hand-offs. Threads the system will not give only
  // mean less help; with none, the calling thread works as with one core.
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
    Run(task, ownHasher_, Role::Caller);
    deliver_(task);
    return;
  }
  if (gathering_.empty()) gathering_.reserve(kBatchInputs);
  gathering_.push_back(std::move(task));
  if (gathering_.size() == kBatchInputs) Send();
}

void OrderedJobs::Finish() {
  if (!gathering_.empty()) Send();
  while (!held_.empty()) MakeRoom();
}

void OrderedJobs::Send() {
  while (held_.size() >= aheadBatches_) MakeRoom();
  held_.push_back(std::make_unique<Batch>(std::move(gathering_)));
  gathering_.clear();
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(held_.back().get());
  }
  // No call into the system unless a thread is waiting.
  workAdded_.notify_one();
}

void OrderedJobs::HandBackFinished() {
  if (held_.empty()) return;
  Batch& oldest = *held_.front();
  while (oldest.HandedBack < oldest.Tasks.size() && oldest.Finished[oldest.HandedBack])
    deliver_(oldest.Tasks[oldest.HandedBack++]);
}

void OrderedJobs::MakeRoom() {
  HandBackFinished();
  Batch& oldest = *held_.front();
  const auto nextFinished = [&] {
    return oldest.HandedBack < oldest.Tasks.size() && oldest.Finished[oldest.HandedBack];
  };
  // Under lock: no thread can reach it any more.
  const auto over = [&] { return oldest.HandedBack == oldest.Tasks.size() && oldest.Workers == 0; };
  std::unique_lock lock(mutex_);
  if (over()) {
    const std::unique_ptr<Batch> done = std::move(held_.front());
    held_.pop_front();
    lock.unlock();
    return;
  }
  if (!queued_.empty()) {
    WorkOn(*queued_.front(), lock, ownHasher_, Role::Caller);
    return;
  }
  callerWaits_ = true;
  taskFinished_.wait(lock, [&] { return nextFinished() || over(); });
  callerWaits_ = false;
}

void OrderedJobs::WorkerLoop() {
  FileHasher hasher;
  hasher.StopAsked = [this] { return stop_.load(); };
  std::unique_lock lock(mutex_);
  for (;;) {
    workAdded_.wait(lock, [this] { return closing_ || !left_.empty() || !queued_.empty(); });
    if (!left_.empty()) {
      const LeftTask left = left_.front();
      left_.pop_front();
      lock.unlock();
      Run(left.Of->Tasks[left.Index], hasher, Role::Worker);
      MarkFinished(*left.Of, left.Index);
      lock.lock();
    } else if (!queued_.empty()) {
      WorkOn(*queued_.front(), lock, hasher, Role::Worker);
    } else {
      return;
    }
  }
}

void OrderedJobs::WorkOn(Batch& batch, std::unique_lock<std::mutex>& lock, FileHasher& hasher,
                         Role role) {
  ++batch.Workers;
  lock.unlock();
  const std::size_t count = batch.Tasks.size();
  for (std::size_t i; (i = batch.NextTask.fetch_add(1)) < count;) {
    // The last task taken: no other thread need look at this batch.
    if (i + 1 == count) {
      std::lock_guard taken(mutex_);
      if (!queued_.empty() && queued_.front() == &batch) queued_.pop_front();
    }
    if (Run(batch.Tasks[i], hasher, role)) {
      MarkFinished(batch, i);
    } else {
      {
        std::lock_guard leave(mutex_);
        left_.push_back({&batch, i});
      }
      workAdded_.notify_one();
    }
    if (role == Role::Caller) HandBackFinished();
  }
  lock.lock();
  // A thread that found every task taken leaves the batch to the others.
  if (!queued_.empty() && queued_.front() == &batch) queued_.pop_front();
  if (--batch.Workers == 0 && callerWaits_) taskFinished_.notify_one();
}

void OrderedJobs::MarkFinished(Batch& batch, std::size_t index) {
  batch.Finished[index] = true;
  // Both seen in one order by every thread (sequentially consistent): a
  // caller about to wait sees the task finished, or is seen waiting.
  if (!callerWaits_) return;
  std::lock_guard lock(mutex_);
  taskFinished_.notify_one();
}

bool OrderedJobs::Run(HashTask& task, FileHasher& hasher, Role role) {
  if (!task.Read) return true;
  if (stop_) {
    task.Outcome = TaskOutcome(TaskOutcome::Kind::Stopped);
    return true;
  }
  // The calling thread hands back what is finished: it takes on nothing
  // that could keep it from that for long, only files one read takes whole.
  const bool calling = role == Role::Caller && !threads_.empty();
  if (calling && task.StandardInput) return false;
  // A name the user typed may be a FIFO, which is opened once, by the thread
  // that reads it: its writer may be gone after an open and a close, and its
  // bytes with it. So it is looked at first.
  const bool typed = task.Source == NameSource::CommandLine;
  if (calling && typed) {
    const PathKind named = KindOfPath(task.Name, Links::Followed);
    if (!named.Is(FileKind::Regular) || named.Size >= ChunkSize) return false;
  }
  const HashInput input{task.Name, task.StandardInput, task.Source, task.Wanted, task.Settings};
  if (std::optional<TaskOutcome> failed = hasher.Open(input)) {
    task.Outcome = *failed;
    return true;
  }
  // A name nobody typed opens only as a regular file or block device (the
  // rest are refused at the open), which opening twice does no harm.
  if (calling && !typed && !hasher.OneReadTakesIt()) {
    hasher.Close();
    return false;
  }
  if (progressTo_ == nullptr) {
    task.Outcome = hasher.HashOpen(task.Results, task.Others);
  } else {
    ProgressSteps steps(progressTo_);
    task.Outcome = hasher.HashOpen(task.Results, task.Others, &steps);
    steps.End(task.Outcome);
  }
  task.Results.HashDone = task.Outcome.HasValues();
  return true;
}
