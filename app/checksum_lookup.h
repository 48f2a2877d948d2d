#pragma once

// Reading checksum files away from the window's thread: one lookup at a time
// on a thread of its own, its result handed over under a mutex of ours and
// Done emitted when it is there. Only the signal goes through Qt, so thread
// checkers see the hand-off of the result (see TForm1::CarryOut). Reads are
// bounded (sums/checksums_beside.h), so waiting for a lookup, when the next
// one starts or the window closes, is short.

#include <QObject>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sums/checksums_beside.h"

class ChecksumLookup : public QObject {
  Q_OBJECT

 public:
  using Found = std::vector<ChecksumFileSays>;

  explicit ChecksumLookup(QObject* parent);
  ~ChecksumLookup() override;

  // Runs lookUp; the result of any lookup before is dropped.
  void Start(std::function<Found()> lookUp);
  // The result of the last lookup started, once it is there; taken once.
  std::optional<Found> Take();

 signals:
  // Emitted from the lookup's thread.
  void Done();

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::optional<Found> result_;
};
