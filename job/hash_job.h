#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "job/file_hasher.h"
#include "job/hash_results.h"
#include "job/input_file.h"
#include "job/job_globals.h"
#include "job/job_steps.h"
#include "job/other_values.h"

// One hash job: reads HashResults::FileName once, in ChunkSize pieces, and
// feeds every piece to CRC-32 and the eight digest engines (or to those
// Wanted), with a FileHasher of its own.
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
  // The algorithms to compute; set before Start or Execute.
  AlgorithmSet Wanted = AlgorithmSet::Window();
  EngineSettings Settings;
  // Where the values of wanted algorithms the window does not show go;
  // with none, only the window's rows may be wanted.
  OtherValues* Others = nullptr;
  // Read standard input instead of the file FileName names.
  bool ReadsStandardInput = false;
  // Where FileName came from, which decides the kinds of file read.
  NameSource Source = NameSource::Elsewhere;
  // A stop request of the caller's own, looked at with KeepRunning: a caller
  // that runs several jobs at once cannot use KeepRunning alone, which the end
  // of every job sets back.
  const std::atomic<bool>* StopRequested = nullptr;

  // Runs Execute on a thread of its own.
  void Start();

  // The job itself, on the calling thread.
  virtual void Execute();

  // Returns once no self-freeing job thread is left, so that a program or a
  // test can end without cutting one short.
  static void WaitForFreedThreads();

 private:
  bool StopAsked() const;
  // Carries out the step that ends the job, which hands the program back.
  void EndWith(const TaskOutcome& outcome);

  HashResults& results_;
  JobSteps& steps_;
  ReadFunction read_;
  std::thread thread_;
};

// Starts a job for results.FileName on a thread of its own, which frees
// itself at the end. Call only while no job runs.
void StartHashJob(HashResults& results, JobSteps& steps);
