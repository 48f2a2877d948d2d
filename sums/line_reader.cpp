#include "sums/line_reader.h"

#include <cerrno>
#include <cstring>

LineReader::LineReader(std::FILE* file, std::size_t maxLength, char lineEnd)
    : file_(file), maxLength_(maxLength), lineEnd_(lineEnd), buffer_(std::size_t{64} * 1024) {}

bool LineReader::Refill() {
  begin_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (end_ == 0 && std::ferror(file_) != 0) {
    failed_ = true;
    error_ = errno;
  }
  return end_ != 0;
}

LineReader::Result LineReader::Next(std::string& line) {
  line.clear();
  bool tooLong = false;
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !Refill()) {
      if (failed_) return Result::Failed;
      if (!any) return Result::End;
      return tooLong ? Result::TooLong : Result::Line;  // the last line, without a line feed
    }
    any = true;
    const char* start = buffer_.data() + begin_;
    const auto* feed = static_cast<const char*>(std::memchr(start, lineEnd_, end_ - begin_));
    const std::size_t length =
        feed != nullptr ? static_cast<std::size_t>(feed - start) : end_ - begin_;
    if (!tooLong && line.size() + length <= maxLength_) {
      line.append(start, length);
    } else {
      tooLong = true;
      line.clear();
    }
    begin_ += length;
    if (feed != nullptr) {
      ++begin_;
      return tooLong ? Result::TooLong : Result::Line;
    }
  }
}
