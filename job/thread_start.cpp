#include "job/thread_start.h"

#include <atomic>
#include <cerrno>
#include <system_error>

namespace {
std::atomic<bool> startsFail{false};
}  // namespace

std::thread StartThread(std::function<void()> body) {
  // What std::thread throws when the system has no thread to give.
  if (startsFail) throw std::system_error(EAGAIN, std::generic_category());
  return std::thread(std::move(body));
}

void FailThreadStartsForTest(bool fail) { startsFail = fail; }
