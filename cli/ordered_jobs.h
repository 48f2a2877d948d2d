#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "digest/algorithms.h"
#include "job/file_hasher.h"
#include "job/file_kind.h"
#include "job/hash_results.h"
#include "job/other_values.h"
#include "job/task_outcome.h"

// One input to hash, and, once its job has ended, how it went.
struct HashTask {
  std::string Name;  // as given; "-" with StandardInput
  bool StandardInput = false;
  NameSource Source = NameSource::Elsewhere;  // which kinds of file are read
  AlgorithmSet Wanted;
  EngineSettings Settings;
  // False for an entry that only keeps its place in the order (a line that
  // names no file, say): it is handed back as it came.
  bool Read = true;

  HashResults Results;  // the window's rows' values
  OtherValues Others;   // every other algorithm's
  TaskOutcome Outcome;
};

// Hashes many inputs at once and hands each back, on the calling thread, in
// the order the inputs were added. Inputs go to the threads in batches: a
// thread working on a batch takes its next input, opens, reads and hashes
// it, and takes the next, with no hand-off between threads per input (two
// threads may share a batch, so a few big files still run side by side).
// Threads are made once, with this object, one for each core; the calling
// thread hands finished inputs back as soon as all before them are, and
// while the next is not finished it hashes queued inputs itself, those one
// read takes whole (anything else it leaves to the threads, so that it
// never stops handing back for long). So it waits, and is woken, only when
// no queued input is left: at the end of a run or behind a big file. With
// one core Add does each input's work itself. A big file's chunks still
// spread over every core (ChunkWorkers). A bounded number of batches is
// held: Add first makes room when that many are, so memory stays bounded
// however many inputs there are. A stop request (`stop` turning true) makes
// each thread stop before its next read and the inputs not yet taken end
// unread, as Stopped.
class OrderedJobs {
 public:
  using Deliver = std::function<void(HashTask&)>;

  // progressTo: where jobs show their progress (given for a lone input), or
  // nullptr.
  OrderedJobs(const std::atomic<bool>& stop, std::FILE* progressTo, Deliver deliver);
  ~OrderedJobs();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  void Add(HashTask task);
  // Hands back every task still held, in order.
  void Finish();

 private:
  // Inputs in order; the tasks are taken one by one, by index.
  struct Batch {
    explicit Batch(std::vector<HashTask> tasks) : Tasks(std::move(tasks)), Finished(Tasks.size()) {}
    std::vector<HashTask> Tasks;
    std::vector<std::atomic<bool>> Finished;  // one for each task
    std::atomic<std::size_t> NextTask{0};
    std::size_t HandedBack = 0;  // the calling thread's own
    int Workers = 0;             // under mutex_: threads that may still take a task
  };
  // A task the calling thread left to the threads.
  struct LeftTask {
    Batch* Of;
    std::size_t Index;
  };
  // Queues the tasks gathered so far as a batch.
  void Send();
  // Hands back what is finished; drops the oldest batch once it is all
  // handed back; else works on a queued batch, or waits when there is none.
  void MakeRoom();
  // Hands back the finished tasks that all before them are.
  void HandBackFinished();
  void WorkerLoop();
  // Who runs a task: the calling thread, which must hand back soon, or one
  // of the threads, each with a hasher of its own.
  enum class Role { Caller, Worker };
  // Takes tasks from batch until none is left; called holding lock, which
  // is released while the tasks run.
  void WorkOn(Batch& batch, std::unique_lock<std::mutex>& lock, FileHasher& hasher, Role role);
  // Runs the task, or, as the caller beside threads, leaves it to them
  // unless one read takes it whole; false when left.
  bool Run(HashTask& task, FileHasher& hasher, Role role);
  void MarkFinished(Batch& batch, std::size_t index);

  const std::atomic<bool>& stop_;
  std::FILE* progressTo_;
  Deliver deliver_;
  std::size_t aheadBatches_;
  FileHasher ownHasher_;                     // the calling thread's
  std::vector<HashTask> gathering_;          // not yet sent
  std::deque<std::unique_ptr<Batch>> held_;  // sent, in input order

  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable taskFinished_;
  std::atomic<bool> callerWaits_{false};
  std::deque<Batch*> queued_;  // with tasks no thread has taken
  std::deque<LeftTask> left_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};
