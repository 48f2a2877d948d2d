#pragma once

// What the command line says: every message on standard error after the
// program's name, and every status a check or an audit writes after a
// file's name, each text written here once.

#include <cstdio>
#include <string>
#include <string_view>

#include "digest/algorithms.h"
#include "job/task_outcome.h"

inline constexpr std::string_view ProgramName = "veritond-cli";

// "veritond-cli: message" and a line break, on err.
void WriteMessage(std::FILE* err, std::string_view message);

// The name as messages show it, as coreutils quotes it for a shell: as it
// stands when a shell would read it so, else in quotes, control characters
// as $'\n' beside them.
std::string Quoted(std::string_view name);
// What messages call a list or a file named "-".
inline constexpr std::string_view StandardInputName = "standard input";

// "name: reason", for a file that cannot be opened or read.
std::string CannotUse(std::string_view name, std::string_view reason);
// "name: read error", for a checksum list whose read failed.
std::string CannotRead(std::string_view name);
// "list: 3: improperly formatted SHA256 checksum line", the algorithm named
// when one was chosen.
std::string ImproperLine(std::string_view list, int number, AlgorithmSet chosen);
// How a task failed, in the system's own words.
std::string FailureMessage(std::string_view name, const TaskFailure& failure);
// "1 line is" or "3 lines are": n, and the words for one or for many.
std::string Counted(int n, const char* one, const char* many);
// "WARNING: " and the count.
std::string Warning(int n, const char* one, const char* many);
// "2 lines are improperly formatted".
std::string ImproperLineCount(int n);
// "WARNING: 2 lines are improperly formatted".
std::string ImproperLines(int n);
// "cannot update 'list', left as it was: why".
std::string LeftAsItWas(std::string_view list, std::string_view why);
// "'name': file changed while it was read".
std::string ChangedWhileRead(std::string_view name);

// What a check (-c) or an audit says of a listed file, or an audit of a
// file the list lacks.
enum class CheckStatus {
  Ok,
  Failed,            // -c: the value does not match
  Unreadable,        // it could not be opened or read; the reason said on standard error
  ChangedWhileRead,  // it was written while it was read: its value is no state it was in
  Changed,           // an audit's Failed
  Missing,
  New,
  Moved,  // an audit's line "old: MOVED to new"
};
std::string_view StatusText(CheckStatus status);
