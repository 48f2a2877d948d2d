#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "job/input_file.h"

Output::Output(std::FILE* file, std::function<void()> onFailure, char lineEnd)
    : descriptor_(::fileno(file)),
      closedAtStart_(ClosedAtStart(descriptor_)),
      lineEnd_(lineEnd),
      terminal_(::isatty(descriptor_) != 0),
      onFailure_(std::move(onFailure)) {
  // Anything the stream holds goes first, so that order is kept.
  if (std::fflush(file) != 0) Fail(errno != 0 ? errno : EIO);
}

void Output::Write(std::string_view text) {
  if (error_ != 0 || text.empty()) return;
  // Held lines that would no longer fit in one atomic write go out first.
  if (!held_.empty() && held_.size() + text.size() > PIPE_BUF) WriteWholeLines();
  held_ += text;
  if (terminal_ || held_.size() >= PIPE_BUF) WriteWholeLines();
}

void Output::WriteWholeLines() {
  const std::size_t end = held_.rfind(lineEnd_);
  if (end == std::string::npos) return;
  const std::string_view lines(held_.data(), end + 1);
  std::size_t start = 0;
  while (start < lines.size() && error_ == 0) {
    const std::string_view rest = lines.substr(start);
    // The most whole lines that fit PIPE_BUF, or the first line alone.
    std::size_t cut =
        rest.size() <= PIPE_BUF ? rest.size() : rest.rfind(lineEnd_, PIPE_BUF - 1) + 1;
    if (cut == 0) cut = rest.find(lineEnd_) + 1;
    WriteAll(rest.substr(0, cut));
    start += cut;
  }
  held_.erase(0, end + 1);
}

void Output::WriteAll(std::string_view text) {
  if (closedAtStart_ && !text.empty()) Fail(EBADF);
  while (!text.empty() && error_ == 0) {
    const ssize_t written = ::write(descriptor_, text.data(), text.size());
    if (written < 0) {
      if (errno != EINTR) Fail(errno);
    } else {
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

void Output::Fail(int error) {
  error_ = error;
  held_.clear();
  if (onFailure_) onFailure_();
}

bool Output::Finish() {
  if (error_ == 0) WriteAll(held_);
  held_.clear();
  return error_ == 0;
}

std::string Output::Reason() const { return std::strerror(error_); }
