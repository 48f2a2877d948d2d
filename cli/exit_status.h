#pragma once

// Exit statuses of veritond-cli.
inline constexpr int ExitOk = 0;
inline constexpr int ExitSomeFileFailed = 1;
inline constexpr int ExitUsage = 2;
// A run stopped by a signal exits with this plus its number: 130 for Ctrl+C.
inline constexpr int ExitBySignal = 128;
