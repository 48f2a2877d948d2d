#pragma once

// What the command line says on standard error: every message after the
// program's name, and each text written here once.

#include <cstdio>
#include <string>
#include <string_view>

#include "digest/algorithms.h"
#include "job/task_outcome.h"

inline constexpr std::string_view ProgramName = "veritond-cli";

// "veritond-cli: message" and a line break, on err.
void WriteMessage(std::FILE* err, std::string_view message);

// The name as messages show it: as it stands when the shell would read it
// so, else 'name' escaped for one line.
std::string Quoted(std::string_view name);

// "name: reason", for a file that cannot be opened or read.
std::string CannotUse(std::string_view name, std::string_view reason);
// "list: 3: improperly formatted SHA256 checksum line", the algorithm named
// when one was chosen.
std::string ImproperLine(std::string_view list, int number, AlgorithmSet chosen);
// How a task failed, in the system's own words.
std::string FailureMessage(std::string_view name, const TaskFailure& failure);
// "1 line is" or "3 lines are": n, and the words for one or for many.
std::string Counted(int n, const char* one, const char* many);
// "'name': file changed while it was read".
std::string ChangedWhileRead(std::string_view name);
