#include "cli/output.h"

#include <cerrno>
#include <cstring>

void Output::Write(std::string_view text) {
  if (error_ != 0 || text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    error_ = errno != 0 ? errno : EIO;
}

bool Output::Finish() {
  if (error_ == 0) {
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0) error_ = errno != 0 ? errno : EIO;
  }
  return error_ == 0;
}

bool Output::ReaderGone() const { return error_ == EPIPE; }

std::string Output::Reason() const { return std::strerror(error_); }
