#include "cli/messages.h"

#include <cstring>

#include "sums/escaped_name.h"

namespace {

// A refusal of our own reads like one of the system's.
std::string SystemWords(const TaskFailure& failure) {
  switch (failure.Cause) {
    case FailureCause::System:
      return std::strerror(failure.Errno);
    case FailureCause::NotRegularFile:
      return "Not a regular file";
    case FailureCause::OutOfMemory:
      return "Out of memory";
  }
  return {};
}

}  // namespace

std::string Quoted(std::string_view name) { return "'" + EscapeName(name).Text + "'"; }

void WriteMessage(std::FILE* err, std::string_view message) {
  std::fprintf(err, "%.*s: %.*s\n", static_cast<int>(ProgramName.size()), ProgramName.data(),
               static_cast<int>(message.size()), message.data());
}

std::string CannotOpen(std::string_view name, std::string_view reason) {
  return "cannot open " + Quoted(name) + ": " + std::string(reason);
}

std::string CannotRead(std::string_view name, std::string_view reason) {
  return "cannot read " + Quoted(name) + ": " + std::string(reason);
}

std::string FailureMessage(std::string_view name, const TaskFailure& failure) {
  const std::string reason = SystemWords(failure);
  return failure.At == FailedAt::Open ? CannotOpen(name, reason) : CannotRead(name, reason);
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

std::string ChangedWhileRead(std::string_view name) {
  return Quoted(name) + ": file changed while it was read";
}
