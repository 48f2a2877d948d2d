#include "job/hash_job.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

#include "job/thread_start.h"

std::atomic<bool> KeepRunning{true};
TMyThread* CurrentJob = nullptr;

namespace {

// Self-freeing job threads still running, so that a program or a test can
// wait for them before it ends.
class FreedThreadCount {
 public:
  void Add() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  // Notifies under the lock: a waiter that sees none left may end the
  // program, and with it this object, as soon as it has the lock again.
  void Remove() {
    std::lock_guard lock(mutex_);
    --running_;
    none_.notify_all();
  }
  void WaitForNone() {
    std::unique_lock lock(mutex_);
    none_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable none_;
  int running_ = 0;
};

FreedThreadCount freedThreads;

}  // namespace

TMyThread::TMyThread(bool createSuspended, HashResults& results, JobSteps& steps, ReadFunction read)
    : results_(results), steps_(steps), read_(read) {
  if (!createSuspended) Start();
}

TMyThread::~TMyThread() {
  if (thread_.joinable()) thread_.join();
}

void TMyThread::Start() {
  // With no thread to be had, the job runs on the calling one: late, but whole.
  if (!FreeOnTerminate) {
    try {
      thread_ = StartThread([this] { Execute(); });
    } catch (const std::system_error&) {
      Execute();
    }
    return;
  }
  const auto executeAndFree = [this] {
    Execute();
    delete this;
  };
  freedThreads.Add();
  try {
    StartThread([executeAndFree] {
      executeAndFree();
      freedThreads.Remove();
    }).detach();
  } catch (const std::system_error&) {
    freedThreads.Remove();
    executeAndFree();
  }
}

void TMyThread::WaitForFreedThreads() { freedThreads.WaitForNone(); }

bool TMyThread::StopAsked() const {
  return !KeepRunning || (StopRequested != nullptr && *StopRequested);
}

void TMyThread::EndWith(const TaskOutcome& outcome) {
  steps_.CarryOut(EndStep{outcome, &results_});
}

void TMyThread::Execute() {
  TaskOutcome outcome;
  {
    // Its buffers are released with the file before the end step, so both
    // are free the moment the program shows the job as over.
    FileHasher hasher(read_);
    hasher.StopAsked = [this] { return StopAsked(); };
    OtherValues none;
    outcome = hasher.Hash({results_.FileName, ReadsStandardInput, Source, Wanted, Settings},
                          results_, Others != nullptr ? *Others : none, &steps_);
  }
  EndWith(outcome);
}

void StartHashJob(HashResults& results, JobSteps& steps) {
  results.HashDone = false;
  auto* job = new TMyThread(true, results, steps);
  job->FreeOnTerminate = true;
  CurrentJob = job;
  job->Start();
}
