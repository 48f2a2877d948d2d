#pragma once

#include <cstdint>
#include <variant>

#include "job/hash_results.h"
#include "job/task_outcome.h"

// The steps a job hands to whoever shows it, as plain values: a receiver on
// another thread gets copies and never looks into the job.

// The file is open; FileSize is its size in bytes as the system reports it
// now (the file may still grow or shrink).
struct BeginStep {
  std::uint64_t FileSize;
};
// One more chunk has been fed to every engine; BytesDone bytes so far.
struct AdvanceStep {
  std::uint64_t BytesDone;
};
// The job is over. Carrying it out hands the program back: KeepRunning is
// true again, CurrentJob cleared and, when the outcome has values,
// Results->HashDone set.
struct EndStep {
  TaskOutcome Outcome;
  HashResults* Results;  // the block the job stored its values in
};
using JobStep = std::variant<BeginStep, AdvanceStep, EndStep>;

// What a job asks of whoever shows it. A job never touches a window itself:
// it hands each step to CarryOut and waits until it has been carried out.
class JobSteps {
 public:
  virtual ~JobSteps() = default;

  virtual void Begin(std::uint64_t fileSize) = 0;
  virtual void Advance(std::uint64_t bytesDone) = 0;
  // By now the program is handed back (see EndStep).
  virtual void End(const TaskOutcome& outcome) = 0;

  // Passes step to Take where the steps belong, a window's own thread say,
  // and returns once Take is done with it. By default, right here.
  virtual void CarryOut(const JobStep& step) { Take(step); }

 protected:
  // Carries out step on the calling thread: the job's own part of an end
  // step first, then this receiver's.
  void Take(const JobStep& step);
};
