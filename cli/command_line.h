#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses of veritond-cli.
inline constexpr int ExitOk = 0;
inline constexpr int ExitSomeFileFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInterrupted = 130;

// Set by the interrupt handler: running jobs stop at their next chunk, no
// further file is started and nothing more is written.
void RequestInterrupt();

// veritond-cli's whole run: hashes, checks or compares as args (the program
// name excluded) say, writes to out and reports errors to err; returns the
// exit status.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
