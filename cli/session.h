#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output.h"

// What every mode of the command line shares while it runs.
struct Session {
  const Options& Given;
  Output& Out;
  std::FILE* Err;
  // True once the run is to stop: Ctrl+C, or standard output gone.
  const std::atomic<bool>& Stop;
  bool Failed = false;  // something the exit status must tell

  // The message on standard error, and the run fails. Once stopped, what
  // the stop itself cut short is not worth a word.
  void Report(const std::string& message) {
    if (!Stop) WriteMessage(Err, message);
    Failed = true;
  }
};
