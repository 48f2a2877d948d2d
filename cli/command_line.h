#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_status.h"

// Called from the handler of a stopping signal (SIGINT, SIGTERM, SIGHUP), or
// with 0 after a failed write: running jobs stop at their next chunk or
// within a moment of waiting for input, no further file is started and
// nothing more is written. Async-signal-safe.
void RequestStop(int signal);

// veritond-cli's whole run: hashes, checks or compares as args (the program
// name excluded) say, writes to out and reports errors to err; returns the
// exit status.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
