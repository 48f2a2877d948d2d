#include "app/checking_job.h"

#include "app/checksum_verdict.h"

CheckingJob::CheckingJob(HashResults& results, JobSteps& steps, OtherValues& others,
                         JobChecks checks, ChecksumLookup& lookup)
    : TMyThread(true, results, steps),
      others_(others),
      filePath_(results.FileName),
      checks_(std::move(checks)),
      lookup_(lookup) {}

void CheckingJob::Execute() {
  FoundChecks found{checks_.ChosenList
                        ? std::vector{ChosenChecksumFile(*checks_.ChosenList, filePath_)}
                        : ChecksumsBeside(filePath_),
                    std::move(checks_.Pasted)};
  std::vector<ChecksumFileSays> all = found.Lists;
  if (found.Pasted) all.push_back(*found.Pasted);
  // Nothing is computed yet: every algorithm beyond the rows is asked for.
  const HashResults none;
  Wanted = AlgorithmSet::Window() | AlgorithmsToCompute(none, OtherValues{}, all, Settings);
  Others = &others_;
  lookup_.Hand(std::move(found));
  TMyThread::Execute();
}
