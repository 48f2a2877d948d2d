#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "job/hash_job.h"

// Receives one job's steps for the command line: remembers how it ended and,
// when given a stream that is a terminal, keeps a progress line on it. Jobs
// on several threads carry out their steps one at a time.
class TerminalProgress : public JobSteps {
 public:
  enum class Ending { None, Finished, Stopped, ReadFailed, NotOpened };

  // err: where progress may be shown, or nullptr.
  explicit TerminalProgress(std::FILE* err);

  void Begin(std::int32_t progressMaximum) override;
  void Advance() override;
  void Finished() override;
  void EndedEarly(const std::string& reason) override;
  void NotOpened(const std::string& reason) override;
  void CarryOut(const std::function<void()>& step) override;

  Ending HowItEnded() const { return ending_; }
  const std::string& Reason() const { return reason_; }

 private:
  void ClearLine();

  std::FILE* err_;
  bool showProgress_;
  std::int64_t steps_ = 0;
  std::int64_t stepsDone_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastShown_;
  Ending ending_ = Ending::None;
  std::string reason_;
};
