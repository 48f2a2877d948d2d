#include "job/hash_job.h"

#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

#include "job/chunk_workers.h"
#include "job/digest_engines.h"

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
  if (!FreeOnTerminate) {
    thread_ = std::thread([this] { Execute(); });
    return;
  }
  freedThreads.Add();
  std::thread([this] {
    Execute();
    delete this;
    freedThreads.Remove();
  }).detach();
}

void TMyThread::WaitForFreedThreads() { freedThreads.WaitForNone(); }

void TMyThread::EndWith(const std::function<void()>& step) {
  steps_.CarryOut([&] {
    KeepRunning = true;
    CurrentJob = nullptr;
    step();
  });
}

void TMyThread::Execute() {
  DigestEngines engines;
  engines.Start(Wanted);
  results_.CrcValue = 0;

  InputFile file;
  if (!(ReadsStandardInput ? file.OpenStandardInput() : file.Open(results_.FileName))) {
    EndWith([&] { steps_.NotOpened(file.Error); });
    return;
  }
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[ChunkSize]);
  if (!buffer) {
    file.Close();
    EndWith([&] { steps_.NotOpened("Out of memory"); });
    return;
  }

  const std::uint64_t chunks = file.Size() / ChunkSize;
  const auto progressMaximum = static_cast<std::int32_t>(
      std::min<std::uint64_t>(chunks, std::numeric_limits<std::int32_t>::max()));
  steps_.CarryOut([&] { steps_.Begin(progressMaximum); });

  const Outcome outcome = ReadAndFeed(file, buffer.get(), engines);
  const bool changed = outcome == Outcome::Complete && file.ChangedSinceOpen();
  // Released before the end step, so the file is free the moment the
  // program shows the job as over.
  file.Close();
  buffer.reset();

  switch (outcome) {
    case Outcome::Complete:
      engines.Finish(results_.CrcValue, results_.DigestSlots);
      EndWith([&] {
        results_.FileChanged = changed;
        results_.HashDone = true;
        steps_.Finished();
      });
      break;
    case Outcome::Stopped:
      EndWith([&] { steps_.EndedEarly({}); });
      break;
    case Outcome::ReadFailed:
      EndWith([&] { steps_.EndedEarly(file.Error); });
      break;
  }
}

TMyThread::Outcome TMyThread::ReadAndFeed(InputFile& file, std::uint8_t* buffer,
                                          DigestEngines& engines) {
  ChunkWorkers& workers = ChunkWorkers::Shared();
  for (;;) {
    if (!KeepRunning || (StopRequested != nullptr && *StopRequested)) return Outcome::Stopped;
    const std::int64_t n = file.ReadFull(buffer, ChunkSize, read_);
    if (n < 0) return Outcome::ReadFailed;
    const auto length = static_cast<std::uint32_t>(n);
    // The disk reads the next chunk while the engines hash this one.
    if (length == ChunkSize) file.AdviseNext(ChunkSize);
    workers.Add(engines, buffer, length);
    results_.CrcValue = engines.Crc32();
    steps_.CarryOut([this] { steps_.Advance(); });
    // Only a short read ends the file: its size may change while it is read.
    if (length != ChunkSize) return Outcome::Complete;
  }
}

void StartHashJob(HashResults& results, JobSteps& steps) {
  results.HashDone = false;
  auto* job = new TMyThread(true, results, steps);
  job->FreeOnTerminate = true;
  CurrentJob = job;
  job->Start();
}
