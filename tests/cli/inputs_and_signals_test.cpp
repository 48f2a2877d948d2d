// What veritond-cli reads and how it stops, as sha256sum does: standard input
// read once, closed standard descriptors, FIFOs, devices and /proc files
// named on the command line, the sounder refusals elsewhere, every stopping
// signal landing while a read waits, and no abort when threads run out.
// coreutils' sha256sum, run in the same shell line, is the oracle.

#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli_fixture.h"
#include "job/thread_start.h"

namespace {

using clitest::Quoted;
using clitest::Shell;
using clitest::ShellResult;
using testing::HasSubstr;

const std::string kCli = Quoted(VERITOND_CLI_PATH);

class InputsAndSignalsTest : public clitest::CliTest {
 protected:
  // Runs a bash line in the scratch folder, $CLI naming veritond-cli.
  ShellResult Bash(const std::string& line) {
    return Shell("CLI=" + kCli + " bash -c " + Quoted(line) + " 2>&1", dir.Path(""));
  }
  // Runs the same bash line with $SUM once veritond-cli --sha256 and once
  // sha256sum, and expects the same output and status.
  void ExpectAsSha256sum(const std::string& line) {
    SCOPED_TRACE(line);
    const ShellResult ours = Bash("SUM=\"$CLI --sha256\"; " + line);
    const ShellResult theirs = Bash("SUM=sha256sum; " + line);
    EXPECT_EQ(ours.Out, theirs.Out);
    EXPECT_EQ(ours.Status, theirs.Status);
  }
  void SetUp() override {
    // Larger than a chunk, so that two readers of one descriptor would split it.
    ASSERT_EQ(Bash("head -c 9000000 /dev/urandom > big && mkfifo fifo").Status, 0);
  }
};

TEST_F(InputsAndSignalsTest, StandardInputIsReadOnceAndNeverStandsForAnotherFile) {
  for (const char* line : {
           "$SUM - - < big",          // the file's value, then the empty input's
           "cat big | $SUM - big -",  // from a pipe, a file between
           // Closed: an error (its words are checked below), big still right.
           "$SUM big - <&- 2>/dev/null; echo $?",
       }) {
    ExpectAsSha256sum(line);
  }
  const ShellResult closed = Bash("$CLI --sha256 - <&-");
  EXPECT_EQ(closed.Status, 1);
  EXPECT_THAT(closed.Out, HasSubstr("Bad file descriptor"));
}

TEST_F(InputsAndSignalsTest, WhateverTheUserNamesIsRead) {
  for (const char* line : {
           "$SUM /dev/null /dev/stdin < big",
           "$SUM <(cat big)",
           "(sleep 0.3; cat big > fifo) & $SUM fifo",  // waits for its writer
           // A writer waiting for its reader: the FIFO is opened once, by
           // the thread that reads it.
           "cat big > fifo & $SUM fifo",
           "cat big > fifo & $SUM big big big fifo big",
           "$SUM /proc/sys/kernel/hostname /proc/version",
           "head -c 100000 /dev/zero | $SUM /dev/fd/0",
       }) {
    ExpectAsSha256sum(line);
  }
}

TEST_F(InputsAndSignalsTest, NamesNobodyTypedAreRefusedWhenTheyMayBlock) {
  // A FIFO in a checksum list or in a tree is never opened: no writer ever
  // comes, and the run must still end.
  const ShellResult listed =
      Bash("echo \"$(sha256sum < /dev/null | cut -c1-64)  fifo\" | timeout 20 $CLI -c; echo $?");
  EXPECT_THAT(listed.Out, HasSubstr("fifo: FAILED open or read"));
  EXPECT_THAT(listed.Out, HasSubstr("\n1\n"));
  const ShellResult tree =
      Bash("mkdir t && mv fifo t/ && cp big t/ && timeout 20 $CLI -r --sha256 t; echo $?");
  EXPECT_THAT(tree.Out, HasSubstr("t/big"));
  EXPECT_THAT(tree.Out, testing::Not(HasSubstr("fifo")));
  EXPECT_THAT(tree.Out, testing::EndsWith("\n0\n"));
}

TEST_F(InputsAndSignalsTest, EveryStoppingSignalLandsWhileAReadWaits) {
  const struct {
    const char* signal;
    int status;
  } signals[] = {{"INT", 130}, {"TERM", 143}, {"HUP", 129}};
  // An idle pipe, a FIFO with no writer, a device that never ends, and a
  // checksum list that never comes.
  for (const char* input : {"--sha256 < <(sleep 30 2>/dev/null)", "--sha256 fifo",
                            "--sha256 big /dev/zero", "-c < <(sleep 30 2>/dev/null)"}) {
    for (const auto& s : signals) {
      SCOPED_TRACE(std::string(input) + " " + s.signal);
      const auto start = std::chrono::steady_clock::now();
      const ShellResult stopped =
          Bash(std::string("timeout --preserve-status -s ") + s.signal + " 0.5 $CLI " + input +
               " | tail -c 1 | od -An -c; " + "echo ${PIPESTATUS[0]}");
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
      EXPECT_THAT(stopped.Out, testing::EndsWith(std::to_string(s.status) + "\n"));
      // Whatever was written ends at a line's end, with no message.
      EXPECT_THAT(stopped.Out, testing::AnyOf(testing::StartsWith("  \\n\n"),
                                              testing::StartsWith(std::to_string(s.status))));
    }
  }
}

TEST_F(InputsAndSignalsTest, WithNoThreadToBeHadTheCallingThreadDoesTheWork) {
  ASSERT_EQ(Bash("head -c 3000000 /dev/urandom > b && echo abc > a").Status, 0);
  const std::string expected = Shell("sha256sum big a b", dir.Path("")).Out;
  FailThreadStartsForTest(true);
  const int status = Run({"--sha256", dir.Path("big"), dir.Path("a"), dir.Path("b")});
  FailThreadStartsForTest(false);
  EXPECT_EQ(status, ExitOk);
  std::string written = out.Take();
  for (std::string::size_type at; (at = written.find(dir.Path(""))) != std::string::npos;)
    written.erase(at, dir.Path("").size());
  EXPECT_EQ(written, expected);
}

}  // namespace
