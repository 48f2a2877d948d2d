#include "cli/messages.h"

#include <cstring>

namespace {

constexpr std::string_view kWarning = "WARNING: ";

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

// The length of the UTF-8 character text starts with, or 0 when it starts
// with no whole one (a byte a terminal cannot show).
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// A character a shell reads as itself: anywhere, or (~ and #) after the first.
bool PlainForShell(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (std::strchr("%+,-./@_]{}", c) != nullptr && c != '\0') return true;
  return !first && (c == '~' || c == '#');
}

// $'\n' for a byte that cannot stand in quotes.
std::string Escaped(unsigned char c) {
  static constexpr std::string_view kNamed = "\a\b\t\n\v\f\r";
  static constexpr std::string_view kLetters = "abtnvfr";
  const std::size_t named = kNamed.find(static_cast<char>(c));
  if (named != std::string_view::npos) return std::string("$'\\") + kLetters[named] + "'";
  const char digits[] = {static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                         static_cast<char>('0' + (c & 7))};
  return "$'\\" + std::string(digits, 3) + "'";
}

}  // namespace

std::string Quoted(std::string_view name) {
  bool plain = !name.empty(), control = false, singleQuote = false, specialInDouble = false;
  for (std::size_t i = 0; i < name.size();) {
    const char c = name[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t length = Utf8Length(name.substr(i));
      if (length == 0) control = true;
      i += length == 0 ? 1 : length;
      continue;
    }
    plain = plain && PlainForShell(c, i == 0);
    control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    singleQuote = singleQuote || c == '\'';
    specialInDouble = specialInDouble || std::strchr("$`\"\\!", c) != nullptr;
    ++i;
  }
  if (plain && !control) return std::string(name);
  // A single quote among characters double quotes keep as they are.
  if (singleQuote && !control && !specialInDouble) return '"' + std::string(name) + '"';
  std::string quoted = "'";
  bool endsEscaped = false;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    const std::size_t length = c >= 0x80 ? Utf8Length(name.substr(i)) : 1;
    endsEscaped = length == 0 || c < 0x20 || c == 0x7F;
    if (c == '\'') {
      quoted += "'\\''";
    } else if (endsEscaped) {
      quoted += "'" + Escaped(c) + "'";
    } else {
      quoted.append(name.substr(i, length));
    }
    i += length == 0 ? 1 : length;
  }
  // No empty quotes after a character written as $'\n'.
  if (endsEscaped)
    quoted.pop_back();
  else
    quoted += "'";
  return quoted;
}

void WriteMessage(std::FILE* err, std::string_view message) {
  std::fprintf(err, "%.*s: %.*s\n", static_cast<int>(ProgramName.size()), ProgramName.data(),
               static_cast<int>(message.size()), message.data());
}

std::string CannotUse(std::string_view name, std::string_view reason) {
  return Quoted(name) + ": " + std::string(reason);
}

std::string CannotRead(std::string_view name) { return CannotUse(name, "read error"); }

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

std::string Warning(int n, const char* one, const char* many) {
  return std::string(kWarning) + Counted(n, one, many);
}

std::string ImproperLineCount(int n) {
  return Counted(n, "line is improperly formatted", "lines are improperly formatted");
}

std::string ImproperLines(int n) { return std::string(kWarning) + ImproperLineCount(n); }

std::string LeftAsItWas(std::string_view list, std::string_view why) {
  return "cannot update " + Quoted(list) + ", left as it was: " + std::string(why);
}

std::string ChangedWhileRead(std::string_view name) {
  return Quoted(name) + ": file changed while it was read";
}

std::string_view StatusText(CheckStatus status) {
  switch (status) {
    case CheckStatus::Ok:
      return "OK";
    case CheckStatus::Failed:
      return "FAILED";
    case CheckStatus::Unreadable:
      return "FAILED open or read";
    case CheckStatus::ChangedWhileRead:
      return "FAILED (changed while read)";
    case CheckStatus::Changed:
      return "CHANGED";
    case CheckStatus::Missing:
      return "MISSING";
    case CheckStatus::New:
      return "NEW";
    case CheckStatus::Moved:
      return "MOVED to";
  }
  return {};
}
