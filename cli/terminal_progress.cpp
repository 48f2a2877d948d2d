#include "cli/terminal_progress.h"

#include <unistd.h>

namespace {
// A terminal line redrawn more often than this only flickers.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
}  // namespace

TerminalProgress::TerminalProgress(std::FILE* err)
    : err_(err), showProgress_(err != nullptr && ::isatty(::fileno(err)) == 1) {}

void TerminalProgress::Begin(std::uint64_t fileSize) {
  fileSize_ = fileSize;
  started_ = lastShown_ = std::chrono::steady_clock::now();
}

void TerminalProgress::Advance(std::uint64_t bytesDone) {
  advanced_ = true;
  if (!showProgress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastShown_ < kRedrawInterval) return;
  lastShown_ = now;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  const double megabytes = static_cast<double>(bytesDone) / 1e6;
  // A file may grow while it is read: it is then all but done.
  const double percent = bytesDone >= fileSize_ ? 100.0
                                                : 100.0 * static_cast<double>(bytesDone) /
                                                      static_cast<double>(fileSize_);
  std::fprintf(err_, "\r%5.1f%%  %8.1f MB/s", percent, seconds > 0 ? megabytes / seconds : 0.0);
  std::fflush(err_);
}

void TerminalProgress::Clear() {
  if (showProgress_ && advanced_) {
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
  }
}
