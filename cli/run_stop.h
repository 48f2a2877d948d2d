#pragma once

#include <atomic>
#include <optional>

// The stop of one run of the command line, so that every run starts clean.
// Asked by the handler of a stopping signal (SIGINT, SIGTERM, SIGHUP), or
// with 0 after a failed write: running jobs stop at their next chunk or
// within a moment of waiting for input, no further file is started and
// nothing more is written. Commit marks the one step a stop cannot undo
// halfway, a checksum file replaced: a stop asked before it cancels the
// step, one asked after it changes neither what the run did nor its exit
// status. Async-signal-safe throughout.
class RunStop {
 public:
  constexpr RunStop() = default;

  void Ask(int signal) {
    // The first stop names it.
    int running = kRunning;
    if (state_.compare_exchange_strong(running, signal)) stop_ = true;
  }
  bool Asked() const { return stop_; }
  // What the run's jobs look at.
  const std::atomic<bool>& Flag() const { return stop_; }
  // The signal that stopped the run; nothing when none did (or a failed
  // write did).
  std::optional<int> Signal() const {
    const int state = state_;
    return state > 0 ? std::optional(state) : std::nullopt;
  }
  // False when a stop came first.
  bool Commit() {
    int running = kRunning;
    return state_.compare_exchange_strong(running, kCommitted);
  }

 private:
  static constexpr int kRunning = -2;
  static constexpr int kCommitted = -1;
  // kRunning, kCommitted, or the number of the signal that stopped the run
  // (0: a failed write).
  std::atomic<int> state_{kRunning};
  std::atomic<bool> stop_{false};
  static_assert(std::atomic<int>::is_always_lock_free, "asked from signal handlers");
};
