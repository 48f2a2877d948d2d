#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses of veritond-cli.
inline constexpr int ExitOk = 0;
inline constexpr int ExitSomeFileFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInterrupted = 130;

// Set by the interrupt handler: the running job stops at its next chunk and
// no further file is started.
void RequestInterrupt();

// veritond-cli [--lower] [--tag | --check VALUE] FILE...: hashes each file in turn and prints its
// values to out, errors to err. args excludes the program name.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
