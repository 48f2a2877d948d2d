// veritond-cli in place of sha256sum, md5sum, b2sum, rhash, xxhsum, b3sum and
// cksum's own sums: each row runs one
// command line through the real tool installed here and through ours, and
// standard output, standard error (the program's name aside) and the exit
// status must agree. A case is one row.

#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/exit_status.h"
#include "cli_fixture.h"

namespace {

using clitest::Quoted;
using clitest::Shell;

// One command line for the real tool, and our options that stand for the
// tool's name (and the options that follow it there). xxhsum hashes with -q,
// which leaves out the progress line it clears on standard error.
struct Row {
  const char* tool;  // its name, then options of its own
  const char* ours;
  const char* args;  // shell words, run in the fixture's folder
  // A wrong command line: we exit 2 where coreutils exits 1, so that a
  // script tells it from a file that failed.
  bool wrongCommandLine = false;
};

constexpr bool kWrong = true;

// clang-format off
constexpr Row kRows[] = {
    {"sha256sum", "--sha256", "a empty"},
    {"sha256sum", "--sha256", "- < a"},
    {"md5sum",    "--md5",    "a - < a"},
    {"sha256sum", "--sha256", "--tag a"},
    {"sha256sum", "--sha256", "missing a"},
    {"sha256sum", "--sha256", "d"},
    {"sha256sum", "--sha256", "'with space' missing\\ name"},
    {"sha256sum", "--sha256", "-c good"},
    {"sha256sum", "--sha256", "-c bad"},
    {"sha256sum", "--sha256", "-c improper"},
    {"sha256sum", "--sha256", "-c --warn improper"},
    {"md5sum",    "--md5",    "-c --warn improper.md5"},
    {"sha256sum", "--sha256", "-c --strict improper"},
    {"sha256sum", "--sha256", "-c --status bad"},
    {"sha256sum", "--sha256", "-c --status --warn improper"},
    {"sha256sum", "--sha256", "-c --warn --quiet improper"},
    {"sha256sum", "--sha256", "-c --quiet good bad"},
    {"sha256sum", "--sha256", "-c miss"},
    {"sha256sum", "--sha256", "-c --ignore-missing miss"},
    {"sha256sum", "--sha256", "-c --ignore-missing onlymissing"},
    {"sha256sum", "--sha256", "-c nosuch"},
    {"sha256sum", "--sha256", "-c junk"},
    {"sha256sum", "--sha256", "-c blanks"},
    {"md5sum",    "--md5",    "-c onespace"},
    {"sha256sum", "--sha256", "-c tagged"},
    {"sha256sum", "--sha256", "-c dash < a"},
    {"sha256sum", "--sha256", "-c - < good"},
    {"sha256sum", "--sha256", "-c crlf"},
    {"sha256sum", "--sha256", "-c escaped"},
    {"sha256sum", "--sha256", "-b a 'with space'"},
    {"sha256sum", "--sha256", "-b -t a"},
    {"md5sum",    "--md5",    "--binary --tag a"},
    {"sha256sum", "--sha256", "-z a \"$(printf 'n\\nl')\""},
    {"sha256sum", "--sha256", "-z --tag a"},
    {"cksum -a sha256", "--sha256 --tag", "--untagged a"},
    {"cksum -a md5", "--md5 --tag", "a empty"},
    {"rhash --sha1", "--sha1", "a 'with space'"},
    {"rhash --sha3-256", "--sha3-256", "a 'with space' empty"},
    {"cksum -a sm3", "--sm3 --tag", "a empty 'with space'"},
    {"cksum -a sm3", "--sm3 --tag", "--untagged a \"$(printf 'n\\nl')\""},
    {"cksum -a sm3", "--sm3", "-c sm3sums"},
    {"cksum -a sm3", "--sm3", "-c --quiet sm3bad"},
    {"sha256sum", "--sha256", "- - < a"},
    {"sha256sum", "--sha256", "/dev/null /dev/stdin < a"},
    {"md5sum",    "--md5",    "/dev/fd/3 /proc/sys/kernel/ostype 3< a"},
    {"xxhsum -q -H32",  "--xxh32",  "a empty"},
    {"xxhsum -q -H64",  "--xxh64",  "a empty 'with space'"},
    {"xxhsum -q -H3",   "--xxh3",   "a empty"},
    {"xxhsum -q -H128", "--xxh128", "a empty"},
    {"xxhsum -q -H64",  "--xxh64",  "--tag a"},
    {"xxhsum -q -H128", "--xxh128", "--tag a"},
    {"xxhsum", "", "-c good.xxh64"},
    {"xxhsum", "", "-c good.xxh3"},
    {"xxhsum", "", "-c good.xxh128"},
    {"xxhsum", "", "-c good.xxh32"},
    {"xxhsum", "", "-c sixteen"},
    {"cksum -a crc",  "-a crc",  "a empty 'with space'"},
    {"cksum -a crc",  "-a crc",  "< a"},
    {"cksum -a crc",  "-a crc",  "- < a"},
    {"cksum -a crc",  "-a crc",  "--tag a"},
    {"cksum -a sysv", "-a sysv", "a empty"},
    {"cksum -a sysv", "-a sysv", "< a"},
    {"cksum -a bsd",  "-a bsd",  "a empty 'with space'"},
    {"cksum -a bsd",  "-a bsd",  "- < a"},
    {"cksum -a crc",  "-a crc",  "missing a"},
    // b3sum counts -l in bytes, we in bits.
    {"b3sum", "--blake3", "a empty \"$(printf 'n\\nl')\""},
    {"b3sum", "-a blake3", "- < a"},
    {"b3sum", "--blake3", "--no-names a empty"},
    {"b3sum --raw", "--blake3 --raw", "a"},
    {"b3sum -l 100", "--blake3 -l 800", "a empty"},
    {"b3sum --keyed", "--keyed", "a empty < key"},
    {"b3sum --derive-key 'a context'", "--derive-key 'a context'", "a empty"},
    {"b3sum", "--blake3", "-c good.b3"},
    {"b3sum", "--blake3", "-c escaped.b3"},
    {"b2sum",     "--blake2b", "a empty 'with space'"},
    {"b2sum",     "--blake2b", "--tag a"},
    {"b2sum -l 256", "--blake2b -l 256", "a empty"},
    {"b2sum -l 8", "--blake2b -l 8", "--tag a"},
    {"b2sum -l 0", "--blake2b -l 0", "a"},
    {"b2sum",     "--blake2b", "-c b2good"},
    {"b2sum",     "--blake2b", "-c b2good256"},
    {"b2sum",     "--blake2b", "-c --quiet b2bad"},
    {"cksum -a blake2b", "--blake2b --tag", "a empty"},
    {"cksum -a blake2b -l 160", "--blake2b --tag -l 160", "a 'with space'"},
    {"cksum",     "",          "-c b2tagged"},
    // Standard descriptors closed: held on /dev/null, yet failing as closed ones.
    {"sha256sum", "--sha256", "a >&-"},
    {"sha256sum", "--sha256", "a missing >&-"},
    {"sha256sum", "--sha256", "-c --status good >&-"},
    {"sha256sum", "--sha256", "- <&-"},
    {"sha256sum", "--sha256", "-c - <&-"},
    {"sha256sum", "--sha256", "-c good - <&-"},
    {"sha256sum", "--sha256", "-c dash <&-"},
    // Lists that cannot be read, or read from standard input.
    {"sha256sum", "--sha256", "-c d good"},
    {"sha256sum", "--sha256", "-c < junk"},
    {"sha256sum", "--sha256", "-c --warn - < improper"},
    // Names in -c's lines and in messages.
    {"sha256sum", "--sha256", "-c tagback"},
    {"sha256sum", "--sha256", "-c gnuback"},
    {"sha256sum", "--sha256", "-c long"},
    {"sha256sum", "--sha256", "\"it's\" a:b \"$(printf 'x\\ty')\" 'no\\such' \"$(printf '\\001')\""},
    // BSD md5 -r's one-space lines: the list's first line decides.
    {"md5sum",    "--md5",    "-c onespacefirst"},
    {"md5sum",    "--md5",    "-c twofirst"},
    // Options: abbreviated, in getopt's words, and those of -c alone.
    {"sha256sum", "--sha256", "-c --stat good"},
    {"sha256sum", "--sha256", "-c --ign miss"},
    {"sha256sum", "--sha256", "--st a", kWrong},
    {"sha256sum", "--sha256", "--che=1 good", kWrong},
    {"sha256sum", "--sha256", "--quiet a", kWrong},
    {"sha256sum", "--sha256", "--strict --ignore-missing a", kWrong},
    {"sha256sum", "--sha256", "-w a", kWrong},
    {"sha256sum", "--sha256", "--warn --status a", kWrong},
    {"sha256sum", "--sha256", "--tag -c good", kWrong},
    {"sha256sum", "--sha256", "-b -c good", kWrong},
    {"sha256sum", "--sha256", "--tag --text a", kWrong},
    {"sha256sum", "--sha256", "-t --tag a"},
};
// clang-format on

class DropInTest : public clitest::CliTest {
 protected:
  void SetUp() override {
    const auto setUp = Shell(
        "printf abc > a && : > empty && printf x > 'with space' && mkdir d && "
        "printf 'line\\nbreak' > \"$(printf 'n\\nl')\" && "
        "sha256sum a empty > good && sha1sum a empty > good.sha1 && "
        "{ sha256sum a; echo \"$(printf 0%.0s $(seq 64))  empty\"; } > bad && "
        "{ echo junk; sha256sum a; } > improper && { echo junk; md5sum a; } > improper.md5 && "
        "echo junk > junk && "
        "{ sha256sum a; sha256sum a | sed 's/ a$/ missing/'; } > miss && "
        "sha256sum a | sed 's/ a$/ missing/' > onlymissing && "
        "{ echo \"  $(sha256sum a)\"; printf '\\t%s\\n' \"$(sha256sum --tag empty)\"; } > blanks "
        "&& "
        "md5sum a | sed 's/  / /' > onespace && sha256sum --tag a empty > tagged && "
        "sha256sum - < a > dash && sha256sum a | sed 's/$/\\r/' > crlf && "
        "sha256sum \"$(printf 'n\\nl')\" > escaped && "
        "printf y > 'a\\b' && sha256sum --tag 'a\\b' > tagback && sha256sum 'a\\b' > gnuback && "
        "printf '%s  %070000d\\n' \"$(printf 0%.0s $(seq 64))\" 0 > long && "
        "md5sum a | sed 's/  / /' > onespacefirst && md5sum a >> onespacefirst && "
        "md5sum a > twofirst && md5sum a | sed 's/  / /' >> twofirst && "
        "cksum -a sm3 a empty \"$(printf 'n\\nl')\" > sm3sums && "
        "{ cksum -a sm3 a; cksum -a sm3 a | sed 's/(a)/(empty)/'; } > sm3bad && "
        "xxhsum -H64 a empty > good.xxh64 && xxhsum -H3 a empty > good.xxh3 && "
        "xxhsum -H128 a empty > good.xxh128 && xxhsum -H32 a empty > good.xxh32 && "
        "xxhsum -H64 a empty > sixteen && "
        "b3sum a empty > good.b3 && b3sum \"$(printf 'n\\nl')\" > escaped.b3 && "
        "printf 'whats the Elvish word for friend' > key && "
        "b2sum a empty > b2good && b2sum -l 256 a empty > b2good256 && "
        "{ b2sum a; echo \"$(printf 0%.0s $(seq 128))  empty\"; } > b2bad && "
        "{ cksum -a blake2b -l 256 a empty; cksum -a blake2b a; } > b2tagged",
        dir.Path(""));
    ASSERT_EQ(setUp.Status, 0);
  }

  struct Outcome {
    std::string out, err;
    int status;
  };

  // The command run in the fixture's folder, its own redirections inside
  // those that catch its output; the program's name in standard error made
  // "PROGRAM" so that both tools' texts compare.
  Outcome RunIn(const std::string& program, const std::string& name, const std::string& args) {
    const auto run = Shell("{ " + program + " " + args + "; } > out 2> err; echo $?", dir.Path(""));
    std::string errors = Shell("cat err", dir.Path("")).Out;
    for (const std::string& spelled : {name + ": ", "'" + name + " --help'"}) {
      for (std::size_t at; (at = errors.find(spelled)) != std::string::npos;)
        errors.replace(at, spelled.size(),
                       spelled.substr(0, spelled.find(name)) + "PROGRAM" +
                           spelled.substr(spelled.find(name) + name.size()));
    }
    return {Shell("cat out", dir.Path("")).Out, errors, std::stoi(run.Out)};
  }
};

TEST_F(DropInTest, EveryRowAgreesWithTheRealTool) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.tool) + " " + row.args);
    const std::string tool = row.tool;
    const Outcome theirs = RunIn(tool, tool.substr(0, tool.find(' ')), row.args);
    const Outcome ours =
        RunIn(Quoted(VERITOND_CLI_PATH) + " " + row.ours, "veritond-cli", row.args);
    EXPECT_EQ(ours.out, theirs.out);
    EXPECT_EQ(ours.err, theirs.err);
    if (row.wrongCommandLine) {
      EXPECT_EQ(ours.status, ExitUsage);
      EXPECT_EQ(theirs.status, 1);
    } else {
      EXPECT_EQ(ours.status, theirs.status);
    }
  }
}

// xxhsum checks the lists we write for each of its algorithms, and we check
// the lines newer xxhsum writes for XXH3 ("XXH3_" before the value), which
// the xxhsum here does not write.
TEST_F(DropInTest, XxhsumChecksOurListsAndWeCheckItsPrefixedLines) {
  for (const char* option : {"--xxh32", "--xxh64", "--xxh3", "--xxh128"}) {
    SCOPED_TRACE(option);
    const auto check =
        Shell(Quoted(VERITOND_CLI_PATH) + " " + option + " a empty > ours && xxhsum -c ours",
              dir.Path(""));
    EXPECT_EQ(check.Status, 0);
    EXPECT_EQ(check.Out, "a: OK\nempty: OK\n");
  }
  const auto prefixed = Shell(
      "xxhsum -H3 a empty | sed 's/^XXH3 (\\(.*\\)) = \\(.*\\)$/XXH3_\\2  \\1/' > newer && "
      "cat newer && " +
          Quoted(VERITOND_CLI_PATH) + " -c newer",
      dir.Path(""));
  EXPECT_EQ(prefixed.Status, 0);
  EXPECT_THAT(prefixed.Out, testing::HasSubstr("XXH3_78af5f94892f3950  a\n"));
  EXPECT_THAT(prefixed.Out, testing::EndsWith("a: OK\nempty: OK\n"));
}

// Two runs writing to one pipe at once: every line arrives whole. Lines of
// uneven length, many writes each, and enough rounds that cut lines would
// meet another run's.
TEST_F(DropInTest, ParallelWritersToOnePipeNeverSpliceLines) {
  std::string files;
  // Every line either run may write, whole.
  std::set<std::string> whole;
  for (int i = 0; i < 300; ++i) {
    const std::string name =
        "f" + std::string(static_cast<std::size_t>(i % 37), 'x') + std::to_string(i);
    dir.Write("many/" + name, oracle::FromText(name));
    files += " many/" + name;
    whole.insert(Value(Algorithm::Md5, oracle::FromText(name)) + "  many/" + name);
  }
  const std::string run = Quoted(VERITOND_CLI_PATH) + " --md5" + files;
  const std::string twoAtOnce = "{ " + run + " & " + run + " & wait; } | cat";
  for (int round = 0; round < 20; ++round) {
    const auto both = Shell(twoAtOnce, dir.Path(""));
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = both.Out.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines) {
      const std::string line = both.Out.substr(start, end - start);
      ASSERT_EQ(whole.count(line), 1u) << "round " << round << ": " << line;
    }
    ASSERT_EQ(lines, 600u);
  }
}

}  // namespace
