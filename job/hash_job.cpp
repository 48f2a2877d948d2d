#include "job/hash_job.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

#include "job/chunk_workers.h"
#include "job/digest_engines.h"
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
  DigestEngines engines;
  engines.Start(Wanted);
  results_.CrcValue = 0;

  InputFile file;
  file.Stopping = [this] { return StopAsked(); };
  if (!(ReadsStandardInput ? file.OpenStandardInput() : file.Open(results_.FileName, Source))) {
    EndWith(TaskOutcome::FailedWith(file.Error));
    return;
  }
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[ChunkSize]);
  if (!buffer) {
    file.Close();
    EndWith(TaskOutcome::FailedWith({FailedAt::Open, FailureCause::OutOfMemory}));
    return;
  }

  steps_.CarryOut(BeginStep{file.Size()});

  TaskOutcome outcome = ReadAndFeed(file, buffer.get(), engines);
  if (outcome.What == TaskOutcome::Kind::Hashed && file.ChangedSinceOpen())
    outcome.What = TaskOutcome::Kind::ChangedWhileRead;
  // Released before the end step, so the file is free the moment the
  // program shows the job as over.
  file.Close();
  buffer.reset();

  if (outcome.HasValues()) engines.Finish(results_.CrcValue, results_.DigestSlots);
  EndWith(outcome);
}

TaskOutcome TMyThread::ReadAndFeed(InputFile& file, std::uint8_t* buffer, DigestEngines& engines) {
  ChunkWorkers& workers = ChunkWorkers::Shared();
  std::uint64_t bytesDone = 0;
  for (;;) {
    if (StopAsked()) return TaskOutcome(TaskOutcome::Kind::Stopped);
    const std::int64_t n = file.ReadFull(buffer, ChunkSize, read_);
    if (n < 0) {
      return StopAsked() ? TaskOutcome(TaskOutcome::Kind::Stopped)
                         : TaskOutcome::FailedWith(file.Error);
    }
    const auto length = static_cast<std::uint32_t>(n);
    // The disk reads the next chunk while the engines hash this one.
    if (length == ChunkSize) file.AdviseNext(ChunkSize);
    workers.Add(engines, buffer, length);
    results_.CrcValue = engines.Crc32();
    bytesDone += length;
    steps_.CarryOut(AdvanceStep{bytesDone});
    // Only a short read ends the file: its size may change while it is read.
    if (length != ChunkSize) return TaskOutcome(TaskOutcome::Kind::Hashed);
  }
}

void StartHashJob(HashResults& results, JobSteps& steps) {
  results.HashDone = false;
  auto* job = new TMyThread(true, results, steps);
  job->FreeOnTerminate = true;
  CurrentJob = job;
  job->Start();
}
