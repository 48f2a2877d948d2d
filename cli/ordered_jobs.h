#pragma once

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

// Hashes many inputs at once, one job per core, and hands each back in the
// order the inputs were added. Threads are made once, with this object, and
// live as long as it (with one core, Add does the work itself); a job's large
// chunks still spread over every core (ChunkWorkers). A bounded number of
// tasks is held: Add first hands the oldest back when that many are, so
// memory stays bounded however many inputs there are, and each running job
// holds one read buffer. A stop request (`stop` turning true) makes running
// jobs stop before their next read and queued ones end unread, as Stopped.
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
  struct Entry {
    HashTask Task;
    bool Done = false;
  };
  void WorkerLoop();
  void Run(HashTask& task);
  void DeliverOldest();

  const std::atomic<bool>& stop_;
  std::FILE* progressTo_;
  const std::size_t ahead_;
  Deliver deliver_;

  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable workDone_;
  std::deque<std::unique_ptr<Entry>> held_;  // in input order
  std::deque<Entry*> queued_;                // not yet taken by a thread
  bool closing_ = false;
  std::vector<std::thread> threads_;
};
