#pragma once

// veritond-cli run as a process of its own, for what an in-process run
// cannot show: standard input, environment, a full disk or a closed pipe on
// standard output, descriptor limits, signals and memory.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace clitest {

// What to run, set up one call at a time: ProgramRun({"-c"}).In(folder).
struct ProgramRun {
  explicit ProgramRun(std::vector<std::string> args) : Args(std::move(args)) {}

  // Written to standard input, which is then closed.
  ProgramRun& WithInput(std::string input) { return Set(Input, std::move(input)); }
  // NAME=value, beside this process's environment.
  ProgramRun& WithVariable(std::string variable) {
    Environment.push_back(std::move(variable));
    return *this;
  }
  ProgramRun& StdoutTo(std::string path) { return Set(StdoutPath, std::move(path)); }
  // Standard output a pipe nobody reads, SIGPIPE ignored or not.
  ProgramRun& StdoutReaderGone(bool brokenPipeIgnored) {
    ReaderGone = true;
    return Set(IgnoreBrokenPipe, brokenPipeIgnored);
  }
  ProgramRun& Descriptors(int limit) { return Set(DescriptorLimit, std::optional(limit)); }
  ProgramRun& InterruptAfter(std::chrono::milliseconds delay) {
    return Set(Interrupt, std::optional(delay));
  }
  ProgramRun& In(std::string folder) { return Set(WorkingDirectory, std::move(folder)); }

  std::vector<std::string> Args;
  std::string Input;
  std::vector<std::string> Environment;
  std::string StdoutPath;  // "": captured
  bool ReaderGone = false;
  bool IgnoreBrokenPipe = false;
  std::optional<int> DescriptorLimit;
  std::optional<std::chrono::milliseconds> Interrupt;  // then SIGINT
  std::string WorkingDirectory;                        // "": this process's

 private:
  template <typename Field, typename Value>
  ProgramRun& Set(Field& field, Value&& value) {
    field = std::forward<Value>(value);
    return *this;
  }
};

struct ProgramResult {
  bool Exited = false;  // false: ended by a signal
  int Status = -1;      // exit status, or the signal's number
  std::string Out, Err;
  long PeakKiB = 0;  // resident memory at its largest
};

// Runs veritond-cli; a run that takes over a minute is killed and fails the test.
ProgramResult Run(const ProgramRun& run);

}  // namespace clitest
