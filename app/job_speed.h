#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <optional>

// The running job's throughput and time left, from its chunk count alone, so
// that the job needs no hand-off beyond the steps it already takes.
class JobSpeed {
 public:
  // The job's file is open; progressMaximum is its size in whole chunks.
  void Start(std::int32_t progressMaximum);
  // Counts one chunk read. Returns the text to show when a redraw is due,
  // a few times a second: a fast disk reads dozens of chunks a second, and a
  // label redrawn that often cannot be read.
  std::optional<QString> Advance();

  // "215 MB/s，剩余 3 秒": the rate so far, and the time left at that rate,
  // rounded up.
  static QString Text(std::int64_t bytesRead, std::int64_t bytesLeft, std::int64_t elapsedMs);

 private:
  static constexpr std::int64_t RedrawIntervalMs = 250;

  QElapsedTimer clock_;
  std::int64_t shownAtMs_ = 0;
  std::int64_t chunksRead_ = 0;
  std::int64_t chunksInFile_ = 0;
};
