#pragma once

// What -c and the audit share once a list's lines are read: the task that
// reads the file a group of lines names, and what its outcome says of each
// line.

#include <optional>
#include <string>

#include "cli/messages.h"
#include "cli/ordered_jobs.h"
#include "sums/line_groups.h"

// The task that computes what group's lines want of the file at path.
HashTask TaskFor(const LineGroup& group, std::string path);

// Ok or Failed by line's value, else as task's read went: Missing (nothing
// has the name), Unreadable or ChangedWhileRead; nothing for a task stopped.
std::optional<CheckStatus> LineStatus(const HashTask& task, const ChecksumLine& line);
