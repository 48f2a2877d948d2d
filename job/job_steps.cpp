#include "job/job_steps.h"

#include "job/job_globals.h"

void JobSteps::Take(const JobStep& step) {
  if (const auto* begin = std::get_if<BeginStep>(&step)) {
    Begin(begin->FileSize);
  } else if (const auto* advance = std::get_if<AdvanceStep>(&step)) {
    Advance(advance->BytesDone);
  } else {
    const auto& end = std::get<EndStep>(step);
    KeepRunning = true;
    CurrentJob = nullptr;
    if (end.Outcome.HasValues()) end.Results->HashDone = true;
    End(end.Outcome);
  }
}
