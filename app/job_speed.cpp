#include "app/job_speed.h"

#include <cmath>

namespace {

QString RateText(double bytesPerSecond) {
  const double megabytes = bytesPerSecond / 1e6;
  if (megabytes < 1) return QStringLiteral("%1 KB/s").arg(std::round(bytesPerSecond / 1e3));
  if (megabytes < 10) return QStringLiteral("%1 MB/s").arg(megabytes, 0, 'f', 1);
  return QStringLiteral("%1 MB/s").arg(std::round(megabytes));
}

QString TimeLeftText(std::int64_t seconds) {
  if (seconds < 60) return QStringLiteral("剩余 %1 秒").arg(seconds);
  if (seconds < 3600) return QStringLiteral("剩余 %1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
  return QStringLiteral("剩余 %1 小时 %2 分").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

}  // namespace

void JobSpeed::Start(std::uint64_t fileSize) {
  clock_.start();
  shownAtMs_ = 0;
  fileSize_ = fileSize;
}

std::optional<QString> JobSpeed::Advance(std::uint64_t bytesDone) {
  const std::int64_t now = clock_.elapsed();
  if (now - shownAtMs_ < RedrawIntervalMs) return std::nullopt;
  shownAtMs_ = now;
  // A file that grew while it was read has nothing left, not less than nothing.
  const std::uint64_t bytesLeft = fileSize_ > bytesDone ? fileSize_ - bytesDone : 0;
  return Text(static_cast<std::int64_t>(bytesDone), static_cast<std::int64_t>(bytesLeft), now);
}

QString JobSpeed::Text(std::int64_t bytesRead, std::int64_t bytesLeft, std::int64_t elapsedMs) {
  const double bytesPerSecond =
      static_cast<double>(bytesRead) * 1000 / static_cast<double>(elapsedMs);
  const auto secondsLeft =
      static_cast<std::int64_t>(std::ceil(static_cast<double>(bytesLeft) / bytesPerSecond));
  return RateText(bytesPerSecond) + QStringLiteral("，") + TimeLeftText(secondsLeft);
}
