#include "cli/terminal_progress.h"

#include <unistd.h>

#include <mutex>

namespace {
// A terminal line redrawn more often than this only flickers.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
}  // namespace

TerminalProgress::TerminalProgress(std::FILE* err)
    : err_(err), showProgress_(err != nullptr && ::isatty(::fileno(err)) == 1) {}

void TerminalProgress::CarryOut(const std::function<void()>& step) {
  // The steps that end a job write the globals the job hands back.
  static std::mutex oneAtATime;
  std::lock_guard lock(oneAtATime);
  step();
}

void TerminalProgress::Begin(std::int32_t progressMaximum) {
  // A complete job advances once more than its maximum: the last read is short.
  steps_ = std::int64_t{progressMaximum} + 1;
  started_ = lastShown_ = std::chrono::steady_clock::now();
}

void TerminalProgress::Advance() {
  ++stepsDone_;
  if (!showProgress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastShown_ < kRedrawInterval) return;
  lastShown_ = now;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  const double megabytes = static_cast<double>(stepsDone_) * ChunkSize / 1e6;
  const double percent =
      stepsDone_ >= steps_ ? 100.0
                           : 100.0 * static_cast<double>(stepsDone_) / static_cast<double>(steps_);
  std::fprintf(err_, "\r%5.1f%%  %8.1f MB/s", percent, seconds > 0 ? megabytes / seconds : 0.0);
  std::fflush(err_);
}

void TerminalProgress::Finished() {
  ClearLine();
  ending_ = Ending::Finished;
}

void TerminalProgress::EndedEarly(const std::string& reason) {
  ClearLine();
  ending_ = reason.empty() ? Ending::Stopped : Ending::ReadFailed;
  reason_ = reason;
}

void TerminalProgress::NotOpened(const std::string& reason) {
  ending_ = Ending::NotOpened;
  reason_ = reason;
}

void TerminalProgress::ClearLine() {
  if (showProgress_ && stepsDone_ > 0) {
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
  }
}
