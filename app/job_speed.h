#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <optional>

// The running job's throughput and time left, from the bytes it has read,
// so that the job needs no hand-off beyond the steps it already takes.
class JobSpeed {
 public:
  // The job's file is open and fileSize bytes long.
  void Start(std::uint64_t fileSize);
  // bytesDone bytes are read. Returns the text to show when a redraw is due,
  // a few times a second: a fast disk reads dozens of chunks a second, and a
  // label redrawn that often cannot be read.
  std::optional<QString> Advance(std::uint64_t bytesDone);

  // "215 MB/s，剩余 3 秒": the rate so far, and the time left at that rate,
  // rounded up.
  static QString Text(std::int64_t bytesRead, std::int64_t bytesLeft, std::int64_t elapsedMs);

 private:
  static constexpr std::int64_t RedrawIntervalMs = 250;

  QElapsedTimer clock_;
  std::int64_t shownAtMs_ = 0;
  std::uint64_t fileSize_ = 0;
};
