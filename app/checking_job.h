#pragma once

#include <optional>
#include <string>

#include "app/checksum_lookup.h"
#include "job/hash_job.h"
#include "job/other_values.h"

// What a job checks its file's values against once it has them.
struct JobChecks {
  // The checksum file the user chose; none: those beside the file.
  std::optional<std::string> ChosenList;
  // Values pasted for the file, as a chosen checksum file's.
  std::optional<ChecksumFileSays> Pasted;
};

// A hash job that first reads what checksum files say about its file, so
// that it computes in the same read the algorithms beyond the window's rows
// they list the file in, and hands what it found to lookup before it reads.
class CheckingJob : public TMyThread {
 public:
  CheckingJob(HashResults& results, JobSteps& steps, OtherValues& others, JobChecks checks,
              ChecksumLookup& lookup);

  void Execute() override;

 private:
  OtherValues& others_;
  std::string filePath_;
  JobChecks checks_;
  ChecksumLookup& lookup_;
};
