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

std::string Quoted(std::string_view name) {
  // Characters the shell reads as themselves need no quotes.
  const bool plain = !name.empty() && name.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789%+,-./:=@_") == std::string_view::npos;
  return plain ? std::string(name) : "'" + EscapeName(name).Text + "'";
}

void WriteMessage(std::FILE* err, std::string_view message) {
  std::fprintf(err, "%.*s: %.*s\n", static_cast<int>(ProgramName.size()), ProgramName.data(),
               static_cast<int>(message.size()), message.data());
}

std::string CannotUse(std::string_view name, std::string_view reason) {
  return Quoted(name) + ": " + std::string(reason);
}

std::string FailureMessage(std::string_view name, const TaskFailure& failure) {
  return CannotUse(name, SystemWords(failure));
}

std::string ImproperLine(std::string_view list, int number, AlgorithmSet chosen) {
  std::string algorithm;
  for (const AlgorithmInfo& info : Algorithms) {
    if (chosen.Count() == 1 && chosen.Has(info.Id)) algorithm = std::string(info.Tag) + ' ';
  }
  return Quoted(list) + ": " + std::to_string(number) + ": improperly formatted " + algorithm +
         "checksum line";
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

std::string ChangedWhileRead(std::string_view name) {
  return Quoted(name) + ": file changed while it was read";
}
