#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The lines of a text stream, one at a time, each without its line end: a
// line feed, or the end given (NUL for lines written with -z).
// A line longer than the limit is skipped to its end and reported as too
// long, so that one endless line cannot take unbounded memory.
class LineReader {
 public:
  enum class Result { Line, TooLong, End, Failed };

  LineReader(std::FILE* file, std::size_t maxLength, char lineEnd = '\n');
  Result Next(std::string& line);
  // After Failed: the errno of the failed read.
  int Error() const { return error_; }

 private:
  bool Refill();

  std::FILE* file_;
  std::size_t maxLength_;
  char lineEnd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
  int error_ = 0;
};
