#pragma once

// What checksum files and pasted values say about the file, handed to the
// window's thread: found by a job before it reads the file, or by a thread
// of the lookup's own for a list chosen after. The result goes over under a
// mutex of ours, Done is emitted where the lookup's own thread found it;
// only the signal goes through Qt, so thread checkers see the hand-off of
// the result (see TForm1::CarryOut). Reads are bounded
// (sums/listed_values.h), so waiting for a lookup, when the next one starts
// or the window closes, is short.

#include <QObject>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sums/checksums_beside.h"

struct FoundChecks {
  // The checksum files about the file, best first.
  std::vector<ChecksumFileSays> Lists;
  // Values pasted for it, read as a chosen checksum file's; none where no
  // values were pasted for this look.
  std::optional<ChecksumFileSays> Pasted;
};

class ChecksumLookup : public QObject {
  Q_OBJECT

 public:
  explicit ChecksumLookup(QObject* parent);
  ~ChecksumLookup() override;

  // Runs lookUp on a thread of its own, then emits Done; the result of any
  // lookup before is dropped.
  void Start(std::function<FoundChecks()> lookUp);
  // Hands found over from any thread, in place of what was there.
  void Hand(FoundChecks found);
  // What was last handed over, once it is there; taken once.
  std::optional<FoundChecks> Take();

 signals:
  // Emitted from the lookup's thread.
  void Done();

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::optional<FoundChecks> result_;
};
