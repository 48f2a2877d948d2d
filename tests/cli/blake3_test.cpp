// BLAKE3 on the command line beyond what the drop-in table compares with
// b3sum: b3sum checks the lines we write, --keyed takes exactly 32 bytes of
// standard input as the key, and the options of BLAKE3 alone are refused
// where they cannot mean anything.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/exit_status.h"
#include "cli_fixture.h"

namespace {

using clitest::Quoted;
using clitest::Shell;
using testing::HasSubstr;

class Blake3CliTest : public clitest::CliTest {};

// Names b3sum writes escaped, an empty file and one of many chunks, whose
// tree has several levels.
TEST_F(Blake3CliTest, B3sumChecksTheLinesWeWrite) {
  std::mt19937_64 rng(0xB3);
  const std::vector<std::string> files = {
      dir.Write("plain", oracle::FromText("abc")),
      dir.Write("empty", {}),
      dir.Write("line\nbreak", oracle::FromText("x")),
      dir.Write("back\\slash", oracle::FromText("y")),
      dir.Write("big", oracle::RandomBytes(rng, (5u << 20) + 12345)),
  };
  std::vector<std::string> args = {"--blake3"};
  args.insert(args.end(), files.begin(), files.end());
  ASSERT_EQ(Run(args), ExitOk);
  dir.Write("ours.b3", oracle::FromText(out.Take()));
  const auto checked = Shell("b3sum -c ours.b3", dir.Path(""));
  EXPECT_EQ(checked.Status, 0);
  // One line each, the escaped names' escaped, every one OK.
  EXPECT_THAT(checked.Out, testing::MatchesRegex("([^\n]*: OK\n){5}"));
}

TEST_F(Blake3CliTest, KeyedTakesExactlyThirtyTwoBytesOfStandardInput) {
  dir.Write("a", oracle::FromText("abc"));
  const std::string key = "whats the Elvish word for friend";
  const std::string expected =
      Shell("printf %s " + Quoted(key) + " | b3sum --keyed a", dir.Path("")).Out;
  struct Case {
    std::string input;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {key, ExitOk, expected, ""},
      {key.substr(1), ExitSomeFileFailed, "", "expected 32 key bytes on standard input, found 31"},
      {key + "!", ExitSomeFileFailed, "", "more than 32 key bytes on standard input"},
      {"", ExitSomeFileFailed, "", "expected 32 key bytes on standard input, found 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto run = Shell("printf %s " + Quoted(c.input) + " | " + Quoted(VERITOND_CLI_PATH) +
                               " --keyed a 2> err; echo $?",
                           dir.Path(""));
    EXPECT_EQ(run.Out, c.out + std::to_string(c.status) + "\n");
    EXPECT_THAT(Shell("cat err", dir.Path("")).Out, HasSubstr(c.err));
  }
}

TEST_F(Blake3CliTest, OptionsOfBlake3AloneAreRefusedWhereTheyMeanNothing) {
  const std::string a = dir.Write("a", oracle::FromText("abc"));
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--keyed"}, "standard input holds the key"},
      {{"--keyed", a, "-"}, "standard input holds the key"},
      {{"--keyed", "--derive-key", "x", a}, "--keyed and --derive-key do not go together"},
      {{"--sha256", "--derive-key", "x", a}, "go with BLAKE3"},
      {{"--blake3", "--raw", a, a}, "--raw writes the value of one algorithm, of one input"},
      {{"--raw", a}, "--raw writes the value of one algorithm, of one input"},
      {{"--blake3", "--raw", "-r", a}, "--raw writes the value of one algorithm, of one input"},
      {{"--blake3", "--no-names", "--tag", a}, "do not go with --tag"},
      {{"--blake3", "--no-names", "-c", a}, "go with no --check"},
      {{"--blake3", "-l", "65544", a}, "maximum digest length for 'BLAKE3' is 65536 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), ExitUsage);
    EXPECT_THAT(err.Take(), HasSubstr(c.reason));
    EXPECT_EQ(out.Take(), "");
  }
}

// A list b3sum wrote is BLAKE3's by its name: audited, updated in its own
// form (which b3sum then checks), and a value of 64 digits compared is told
// as BLAKE3's, not SHA-256's.
TEST_F(Blake3CliTest, B3sumsListsAreAuditedAndUpdatedAndItsValuesCompared) {
  dir.Write("a", oracle::FromText("abc"));
  dir.Write("b", oracle::FromText("def"));
  ASSERT_EQ(Shell("b3sum a b > B3SUMS", dir.Path("")).Status, 0);
  dir.Write("a", oracle::FromText("changed"));
  dir.Write("c", oracle::FromText("new"));
  EXPECT_EQ(Run({"--audit", dir.Path("B3SUMS")}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), "a: CHANGED\nc: NEW\n");
  EXPECT_EQ(Run({"--update", dir.Path("B3SUMS")}), ExitSomeFileFailed);
  out.Take();
  const auto checked = Shell("b3sum -c B3SUMS", dir.Path(""));
  EXPECT_EQ(checked.Out, "a: FAILED\nb: OK\nc: OK\n");

  const std::string value = Shell("b3sum --no-names b", dir.Path("")).Out.substr(0, 64);
  EXPECT_EQ(Run({"--compare", value, dir.Path("b")}), ExitOk);
  EXPECT_EQ(out.Take(), dir.Path("b") + ": BLAKE3\n");
}

// A big file cut short and grown again all the while it is read, in pieces
// on every core: told as changed, with no value and no signal.
TEST_F(Blake3CliTest, AFileCutWhileItIsReadIsChangedWithNoValue) {
  const std::string path = dir.WriteSparse("cut", 256u << 20);
  std::atomic<bool> done{false};
  std::jthread cutter([&] {
    for (bool cut = true; !done; cut = !cut) {
      std::filesystem::resize_file(path, cut ? (100u << 20) : (256u << 20));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto run = Shell(Quoted(VERITOND_CLI_PATH) + " --blake3 cut 2> err; echo $?", dir.Path(""));
  done = true;
  EXPECT_EQ(run.Out, std::to_string(ExitSomeFileFailed) + "\n");
  EXPECT_EQ(Shell("cat err", dir.Path("")).Out,
            "veritond-cli: " + std::string("cut") + ": file changed while it was read\n");
}

}  // namespace
