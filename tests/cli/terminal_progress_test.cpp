// The progress line: drawn on a terminal alone, from the bytes the job
// reports, and taken away at the end.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/terminal_progress.h"
#include "cli_fixture.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Longer than the line's redraw interval.
constexpr auto kPastRedraw = std::chrono::milliseconds(150);

// What reaches the other side of a terminal, up to and with `last`.
std::string ReadUntil(int terminal, const std::string& last) {
  std::string text;
  char buffer[256];
  pollfd ready{terminal, POLLIN, 0};
  while (text.find(last) == std::string::npos && ::poll(&ready, 1, 2000) == 1) {
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

TEST(TerminalProgressTest, ShowsTheShareOfTheBytesAndClearsTheLine) {
  int ours = -1;
  int its = -1;
  ASSERT_EQ(::openpty(&ours, &its, nullptr, nullptr, nullptr), 0);
  std::FILE* terminal = ::fdopen(its, "w");
  ASSERT_NE(terminal, nullptr);
  {
    TerminalProgress progress(terminal);
    progress.Begin(1000);
    std::this_thread::sleep_for(kPastRedraw);
    progress.Advance(250);
    std::this_thread::sleep_for(kPastRedraw);
    progress.Advance(1200);  // the file grew meanwhile
    progress.Clear();
  }
  const std::string shown = ReadUntil(ours, "\033[K");
  std::fclose(terminal);
  ::close(ours);
  EXPECT_THAT(shown, HasSubstr("\r 25.0%  "));
  EXPECT_THAT(shown, HasSubstr("\r100.0%  "));
  EXPECT_THAT(shown, testing::EndsWith(" MB/s\r\033[K"));
}

TEST(TerminalProgressTest, DrawsNothingElsewhere) {
  clitest::Capture file;
  TerminalProgress progress(file.File());
  progress.Begin(1000);
  std::this_thread::sleep_for(kPastRedraw);
  progress.Advance(500);
  progress.Clear();
  EXPECT_THAT(file.Take(), IsEmpty());
}

}  // namespace
