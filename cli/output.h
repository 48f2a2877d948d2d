#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Standard output as the command line writes it: whole lines, every write
// checked, so that a full disk or a closed pipe cannot pass for success.
// After the first failure nothing more is written; the failure stays for
// the caller to report. Lines are written whole, so when the program stops
// between two of them, no part of a line is left out.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}

  void Write(std::string_view text);
  // Flushes what is buffered; false when any write has failed.
  bool Finish();
  bool Failed() const { return error_ != 0; }
  // A closed pipe: the reader has gone, which is no error to report.
  bool ReaderGone() const;
  std::string Reason() const;

 private:
  std::FILE* file_;
  int error_ = 0;
};
