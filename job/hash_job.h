#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "job/hash_results.h"
#include "job/input_file.h"

// The job's buffer and read size.
inline constexpr std::uint32_t ChunkSize = 4194304;

// False asks the running job to stop before its next read. Written by whoever
// owns the job (or a signal handler), read by the job; true whenever no job runs.
extern std::atomic<bool> KeepRunning;
static_assert(std::atomic<bool>::is_always_lock_free, "KeepRunning is set from signal handlers");

class TMyThread;
struct DigestEngines;
// The running job, or nullptr. Touched only on the thread that starts jobs
// and carries out their steps.
extern TMyThread* CurrentJob;

// What a job asks of whoever shows it. A job never touches a window itself:
// it hands each step to CarryOut and waits until it has been carried out.
class JobSteps {
 public:
  virtual ~JobSteps() = default;

  // The file is open; progressMaximum is its size in whole chunks.
  virtual void Begin(std::int32_t progressMaximum) = 0;
  // One chunk has been fed to every engine.
  virtual void Advance() = 0;
  // Every value is stored and HashDone is true.
  virtual void Finished() = 0;
  // Stopped on request (reason empty) or by a failed read (reason says why).
  virtual void EndedEarly(const std::string& reason) = 0;
  // The file could not be opened or the buffer could not be had.
  virtual void NotOpened(const std::string& reason) = 0;

  // Runs step where the steps belong (a window's own thread, say) and returns
  // once it has run. By default, right here.
  virtual void CarryOut(const std::function<void()>& step) { step(); }
};

// One hash job: reads HashResults::FileName once, in ChunkSize pieces, and
// feeds every piece to CRC-32 and the eight digest engines.
class TMyThread {
 public:
  TMyThread(bool createSuspended, HashResults& results, JobSteps& steps,
            ReadFunction read = &::read);
  TMyThread(const TMyThread&) = delete;
  TMyThread& operator=(const TMyThread&) = delete;
  // Waits for the thread, unless it frees itself.
  virtual ~TMyThread();

  // When set before Start, the thread deletes this object as its last act.
  bool FreeOnTerminate = false;

  // Runs Execute on a thread of its own.
  void Start();

  // The job itself, on the calling thread.
  virtual void Execute();

  // Returns once no self-freeing job thread is left, so that a program or a
  // test can end without cutting one short.
  static void WaitForFreedThreads();

 private:
  enum class Outcome { Complete, Stopped, ReadFailed };
  Outcome ReadAndFeed(InputFile& file, std::uint8_t* buffer, DigestEngines& engines);
  // Carries out one of the steps that end a job, which hand the program back.
  void EndWith(const std::function<void()>& step);

  HashResults& results_;
  JobSteps& steps_;
  ReadFunction read_;
  std::thread thread_;
};

// Starts a job for results.FileName on a thread of its own, which frees
// itself at the end. Call only while no job runs.
void StartHashJob(HashResults& results, JobSteps& steps);
