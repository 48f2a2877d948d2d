#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/run_stop.h"
#include "cli/tree_walk.h"

// What every mode of the command line shares while it runs.
struct Session {
  const Options& Given;
  Output& Out;
  std::FILE* Err;
  // Asked once the run is to stop: Ctrl+C, or standard output gone.
  RunStop& Stop;
  // The file standard output writes, which no walk reads as its input.
  std::optional<FileIdentity> OutputFile;
  bool Failed = false;             // something the exit status must tell
  bool ReadStandardInput = false;  // as a file to hash or as a list

  // What a walk passes over for standard output's sake.
  std::vector<FileIdentity> OutputFiles() const {
    return OutputFile ? std::vector<FileIdentity>{*OutputFile} : std::vector<FileIdentity>{};
  }

  // The message on standard error, and the run fails. Once stopped, what
  // the stop itself cut short is not worth a word.
  void Report(const std::string& message) {
    if (!Stop.Asked()) WriteMessage(Err, message);
    Failed = true;
  }
};
