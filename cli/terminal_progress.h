#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// One job's progress line on a terminal: the share of the file read so far
// and the speed, redrawn a few times a second and taken away at the end.
// Draws nothing unless its stream is a terminal.
class TerminalProgress {
 public:
  // err: where progress may be shown, or nullptr.
  explicit TerminalProgress(std::FILE* err);

  void Begin(std::uint64_t fileSize);
  void Advance(std::uint64_t bytesDone);
  // Takes the line away, so that the next message starts a clean line.
  void Clear();

 private:
  std::FILE* err_;
  bool showProgress_;
  bool advanced_ = false;
  std::uint64_t fileSize_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastShown_;
};
