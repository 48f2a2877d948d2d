#pragma once

// What the command line says on standard error: every message after the
// program's name, and each text written here once.

#include <cstdio>
#include <string>
#include <string_view>

#include "job/task_outcome.h"

inline constexpr std::string_view ProgramName = "veritond-cli";

// "veritond-cli: message" and a line break, on err.
void WriteMessage(std::FILE* err, std::string_view message);

// 'name', the name escaped for one line, as messages quote it.
std::string Quoted(std::string_view name);

// "cannot open 'name': reason" and "cannot read 'name': reason".
std::string CannotOpen(std::string_view name, std::string_view reason);
std::string CannotRead(std::string_view name, std::string_view reason);
// How a task failed, in the system's own words.
std::string FailureMessage(std::string_view name, const TaskFailure& failure);
// "1 line is" or "3 lines are": n, and the words for one or for many.
std::string Counted(int n, const char* one, const char* many);
// "'name': file changed while it was read".
std::string ChangedWhileRead(std::string_view name);
