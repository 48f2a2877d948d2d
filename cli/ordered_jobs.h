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
#include "job/task_outcome.h"

// One input to hash, and, once its job has ended, how it went.
struct HashTask {
  std::string Name;  // as given; "-" with StandardInput
  bool StandardInput = false;
  NameSource Source = NameSource::Elsewhere;  // which kinds of file are read
  AlgorithmSet Wanted;
  // False for an entry that only keeps its place in the order (a line that
  // names no file, say): it is handed back as it came.
  bool Read = true;

  HashResults Results;
  TaskOutcome Outcome;
};

// Hashes many inputs at once and hands each back, on the calling thread, in
// the order the inputs were added. Inputs go to the threads in batches: a
// thread working on a batch takes its next input, opens, reads and hashes
// it, and takes the next, with no hand-off between threads per input (two
// threads may share a batch, so a few big files still run side by side).
// A batch is handed back whole, one synchronisation per batch. Threads are
// made once, with this object, one fewer than the cores: the calling thread
// works on queued batches itself whenever the oldest is not done yet (with
// one core Add does each input's work itself). A big file's chunks still
// spread over every core (ChunkWorkers). A bounded number of batches is
// held: Add first hands the oldest back when that many are, so memory stays
// bounded however many inputs there are. A stop request (`stop` turning
// true) makes each thread stop before its next read and the inputs not yet
// taken end unread, as Stopped.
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
    std::vector<HashTask> Tasks;
    std::atomic<std::size_t> NextTask{0};
    // Under mutex_:
    int Workers = 0;  // threads between Enter and Leave
    bool Done = false;
  };
  // Queues the batch being filled.
  void Send();
  // Hands the oldest batch back if it is done; else works on a queued batch,
  // or waits when there is none.
  void MakeRoom();
  void HandBackOldest();
  void WorkerLoop();
  // Takes tasks from batch until none is left; called holding lock, which
  // is released while the tasks run.
  void WorkOn(Batch& batch, std::unique_lock<std::mutex>& lock, FileHasher& hasher);
  void Run(HashTask& task, FileHasher& hasher);

  const std::atomic<bool>& stop_;
  std::FILE* progressTo_;
  Deliver deliver_;
  std::size_t aheadBatches_;
  FileHasher ownHasher_;            // the calling thread's
  std::unique_ptr<Batch> filling_;  // not yet queued

  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable batchDone_;
  std::deque<std::unique_ptr<Batch>> held_;  // in input order
  std::deque<Batch*> queued_;                // with tasks no thread has taken
  bool closing_ = false;
  std::vector<std::thread> threads_;
};
