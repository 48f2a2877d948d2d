#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/run_stop.h"

// veritond-cli's whole run: hashes, checks or compares as args (the program
// name excluded) say, writes to out and reports errors to err; returns the
// exit status. stop is the run's own, asked by whoever handles the stopping
// signals; without one, the run makes its own.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   RunStop& stop);
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
