// veritond-cli run in-process: what it writes for the files it is given,
// in every layout, and the status it returns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "cli/command_line.h"
#include "cli_fixture.h"
#include "digest/cksum.h"
#include "support/pasted_values.h"

namespace {

using clitest::CliTest;
using testing::HasSubstr;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class CommandLineTest : public CliTest {
 protected:
  void SetUp() override {
    a = dir.Write("a.txt", abc);
    b = dir.Write("b.txt", empty);
  }

  // The block for a file holding message: its name, then the chosen values.
  static std::string Block(const std::string& name, const oracle::Bytes& message,
                           AlgorithmSet chosen, bool upper) {
    std::string block = name + "\n";
    for (const AlgorithmInfo& info : Algorithms) {
      if (!chosen.Has(info.Id)) continue;
      const std::string value = Value(info.Id, message);
      block += std::string(info.Caption) + " : " + (upper ? Upper(value) : value) + "\n";
    }
    return block;
  }

  const oracle::Bytes abc = oracle::FromText("abc"), empty = oracle::FromText("");
  std::string a, b;
};

TEST_F(CommandLineTest, EveryLayoutWritesTheChosenValuesInTheTablesOrder) {
  const AlgorithmSet all = AlgorithmSet::Window();
  const AlgorithmSet md5AndSha256{Algorithm::Md5, Algorithm::Sha256};
  const std::string sha256A = Value(Algorithm::Sha256, abc),
                    sha256B = Value(Algorithm::Sha256, empty);
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{a, b}, Block(a, abc, all, true) + "\n" + Block(b, empty, all, true)},
      {{"--lower", a}, Block(a, abc, all, false)},
      {{"-a", "sha256,MD5", a}, Block(a, abc, md5AndSha256, true)},
      {{"--sha256", "--md5", a}, Block(a, abc, md5AndSha256, true)},
      {{"--sha256", a, b}, sha256A + "  " + a + "\n" + sha256B + "  " + b + "\n"},
      {{"--sha256", "--upper", a}, Upper(sha256A) + "  " + a + "\n"},
      {{"--algorithms=SHA-256", a}, sha256A + "  " + a + "\n"},
      {{"--tag", "--ripemd160", "--crc32", a},
       "CRC32 (" + a + ") = " + Value(Algorithm::Crc32, abc) + "\nRMD160 (" + a +
           ") = " + Value(Algorithm::Ripemd160, abc) + "\n"},
      {{"--tag", "--sha256", "--upper", a}, "SHA256 (" + a + ") = " + Upper(sha256A) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), ExitOk);
    EXPECT_EQ(out.Take(), c.out);
    EXPECT_EQ(err.Take(), "");
  }
}

// A name with a line break must not split the output into lines that read as
// another file's; the line is marked and the name escaped, as sha256sum does.
TEST_F(CommandLineTest, NamesWithLineBreaksOrBackslashesAreEscapedInEveryLayout) {
  const std::string path = dir.Write("two\nlines\\x\r", empty);
  const std::string escaped = dir.Path("two\\nlines\\\\x\\r");
  const std::string crc = "00000000";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--crc32", "--md5", path},
       "\\" + escaped + "\nCRC32 : " + crc + "\nMD5 : " + Upper(Value(Algorithm::Md5, empty)) +
           "\n"},
      {{"--crc32", path}, "\\" + crc + "  " + escaped + "\n"},
      {{"--crc32", "--tag", path}, "\\CRC32 (" + escaped + ") = " + crc + "\n"},
      {{"--compare", crc, path}, "\\" + escaped + ": CRC32\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), ExitOk);
    EXPECT_EQ(out.Take(), c.out);
  }
}

TEST_F(CommandLineTest, FilesThatCannotBeHashedAreReportedAndTheOthersStillAre) {
  const std::string missing = dir.Path("missing"), folder = dir.Path("");
  // Reading a process's memory at address 0 fails.
  const std::string unreadable = "/proc/self/mem";
  EXPECT_EQ(Run({"--md5", missing, a, folder, unreadable}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), Value(Algorithm::Md5, abc) + "  " + a + "\n");
  EXPECT_EQ(err.Take(),
            "veritond-cli: " + missing + ": No such file or directory\nveritond-cli: " + folder +
                ": Is a directory\nveritond-cli: " + unreadable + ": Input/output error\n");
}

// Many files are hashed at once on every core, yet written in the order given.
TEST_F(CommandLineTest, ManyFilesComeOutInTheOrderGivenWhateverTheirSizes) {
  std::mt19937_64 rng(12);
  std::vector<std::string> args = {"--sha1"};
  std::string expected;
  for (int i = 0; i < 120; ++i) {
    // Now and then a file large enough to spread its chunks over the cores.
    const std::size_t size = i % 40 == 7 ? (3u << 20) + rng() % 1000 : rng() % 70'000;
    const oracle::Bytes content = oracle::RandomBytes(rng, size);
    args.push_back(dir.Write("f" + std::to_string(i), content));
    expected += Value(Algorithm::Sha1, content) + "  " + args.back() + "\n";
    if (i == 60) args.push_back(dir.Path("gone"));
  }
  EXPECT_EQ(Run(args), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), expected);
  EXPECT_THAT(err.Take(), HasSubstr(dir.Path("gone") + ": "));
}

// SHA-3, SHAKE at random lengths and SM3 of files around the sponges' block
// sizes and of random sizes, against Python's hashlib.
TEST_F(CommandLineTest, TheNewerAlgorithmsMatchPythonsHashlib) {
  std::mt19937_64 rng(30);
  std::vector<std::size_t> sizes = {0,   1,   63,  64,  71,  72,  103, 104, 135,
                                    136, 137, 143, 144, 167, 168, 169, 337, 65'536};
  sizes.push_back(100'000 + rng() % 900'000);
  sizes.push_back(rng() % 5'000);
  std::string files;
  for (std::size_t size : sizes) {
    files += " " +
             clitest::Quoted(dir.Write("f" + std::to_string(size), oracle::RandomBytes(rng, size)));
  }
  const std::string hashlib =
      "python3 -c 'import hashlib, sys\n"
      "name, length = sys.argv[1], int(sys.argv[2]) // 8\n"
      "for f in sys.argv[3:]:\n"
      "  h = hashlib.new(name, open(f, \"rb\").read())\n"
      "  print((h.hexdigest(length) if name.startswith(\"shake\") else h.hexdigest()) + \"  \" + "
      "f)'";
  const struct {
    const char* ours;
    const char* python;
  } algorithms[] = {{"sha3-224", "sha3_224"},
                    {"sha3-256", "sha3_256"},
                    {"sha3-384", "sha3_384"},
                    {"sha3-512", "sha3_512"},
                    {"shake128", "shake_128"},
                    {"shake256", "shake_256"},
                    {"sm3", "sm3"}};
  for (const auto& algorithm : algorithms) {
    const bool extendable = std::string_view(algorithm.python).starts_with("shake");
    for (int round = 0; round < (extendable ? 4 : 1); ++round) {
      const std::string bits = std::to_string(8 * (1 + rng() % 8192));
      SCOPED_TRACE(std::string(algorithm.ours) + (extendable ? " -l " + bits : ""));
      std::string ours = clitest::Quoted(VERITOND_CLI_PATH) + " -a ";
      ours += algorithm.ours;
      if (extendable) ours += " -l " + bits;
      ours += files;
      std::string theirs = hashlib + " ";
      theirs += algorithm.python;
      theirs += " " + bits;
      theirs += files;
      const clitest::ShellResult ourRun = clitest::Shell(ours, dir.Path(""));
      const clitest::ShellResult theirRun = clitest::Shell(theirs, dir.Path(""));
      ASSERT_EQ(theirRun.Status, 0);
      EXPECT_EQ(ourRun.Status, 0);
      EXPECT_EQ(ourRun.Out, theirRun.Out);
    }
  }
}

// Every algorithm in one read of a file of several chunks, spread over the
// cores: each value as if it were computed alone, cksum's sums in the block
// as cksum writes them.
TEST_F(CommandLineTest, EveryAlgorithmTakesTheSameReadOfAFileOfManyChunks) {
  std::mt19937_64 rng(11);
  const oracle::Bytes content = oracle::RandomBytes(rng, (9u << 20) + 1234);
  const std::string path = dir.Write("big", content);
  std::string list, expected = path + "\n";
  for (const AlgorithmInfo& info : Algorithms) {
    const std::string name(info.OptionName);
    list += (list.empty() ? "" : ",") + name;
    if (CksumLineFormOf(info.Id)) {
      const std::string line = clitest::Shell("cksum -a " + name + " big", dir.Path("")).Out;
      expected += std::string(info.Caption) + " : " + line.substr(0, line.rfind(' ')) + "\n";
    } else {
      expected += Block(path, content, {info.Id}, true).substr(path.size() + 1);
    }
  }
  EXPECT_EQ(Run({"-a", list, path}), ExitOk);
  EXPECT_EQ(out.Take(), expected);
}

TEST_F(CommandLineTest, CompareNamesTheMatchingAlgorithmAndFailsWithout) {
  const std::string md5Line = Upper(Value(Algorithm::Md5, abc)) + "  abc";  // as md5sum writes it
  EXPECT_EQ(Run({"--compare", md5Line, a, b}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), a + ": MD5\n" + b + ": no match\n");
  EXPECT_EQ(Run({"--compare=" + Value(Algorithm::Ripemd160, abc), a}), ExitOk);
  EXPECT_EQ(out.Take(), a + ": RIPEMD-160\n");
  // Only what is chosen is compared.
  EXPECT_EQ(Run({"--compare", Value(Algorithm::Sha1, abc), "--ripemd160", a}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), a + ": no match\n");
  // 64 digits may be SHA-256, SHA3-256, SM3, BLAKE3 or BLAKE2s's: all are computed.
  EXPECT_EQ(Run({"--compare", Value(Algorithm::Sm3, abc), a}), ExitOk);
  EXPECT_EQ(out.Take(), a + ": SM3\n");
  // A chosen algorithm of many lengths is computed to the value's; unchosen,
  // 64 digits are of the algorithms whose default length that is.
  const std::string blake2b256 =  // b2sum -l 256 of "abc"
      "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319";
  EXPECT_EQ(Run({"--compare", blake2b256, "--blake2b", a}), ExitOk);
  EXPECT_EQ(out.Take(), a + ": BLAKE2b\n");
  EXPECT_EQ(Run({"--compare", blake2b256, a}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), a + ": no match\n");
}

// -l as b2sum and cksum take it, for every chosen algorithm of many
// lengths; the block names a length other than the default.
TEST_F(CommandLineTest, LengthSetsTheValueLengthOfTheAlgorithmsThatHaveOne) {
  // Of "abc": b2sum -l 128's value, and hashlib.blake2s(digest_size=16)'s.
  const std::string blake2b128 = "cf4ab791c62b8d2b2109c90275287816",
                    blake2s128 = "aa4938119b1dc7b87cbad0ffd200d0ae";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--blake2b", "-l", "128", a}, blake2b128 + "  " + a + "\n"},
      {{"--length=128", "--tag", "-a", "blake2b,blake2s", a},
       "BLAKE2b-128 (" + a + ") = " + blake2b128 + "\nBLAKE2s-128 (" + a + ") = " + blake2s128 +
           "\n"},
      {{"-l", "128", "-a", "blake2b,md5", a},
       a + "\nMD5 : " + Upper(Value(Algorithm::Md5, abc)) + "\nBLAKE2b-128 : " + Upper(blake2b128) +
           "\n"},
      {{"-l", "0", "--blake2s", a}, Value(Algorithm::Blake2s, abc) + "  " + a + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), ExitOk);
    EXPECT_EQ(out.Take(), c.out);
  }
}

// --compare takes every form a value may be pasted in, as the window does,
// and the window's copy of several rows, each of which must match.
TEST_F(CommandLineTest, CompareTakesEveryPastedForm) {
  for (const pasted::Form& form : pasted::Forms) {
    EXPECT_EQ(Run({"--compare", pasted::Text(form, Value(form.Of, abc)), a}), ExitOk) << form.Name;
    EXPECT_EQ(out.Take(), a + ": " + std::string(InfoOf(form.Of).Caption) + "\n") << form.Name;
  }
  const std::string rows = "CRC32 : " + Upper(Value(Algorithm::Crc32, abc)) +
                           "\r\nMD5 : " + Upper(Value(Algorithm::Md5, abc)) + "\r\n";
  EXPECT_EQ(Run({"--compare", rows, a, b}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), a + ": CRC32, MD5\n" + b + ": no match\n");
}

TEST_F(CommandLineTest, WrongCommandLinesAreRefusedWithTheReason) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--bogus", a}, "unrecognized option '--bogus'"},
      {{"-x", a}, "invalid option -- 'x'"},
      {{"-a"}, "option requires an argument -- 'a'"},
      {{"-a", "sha256,md6", a}, "unknown algorithm 'md6'"},
      {{"--compare", "12345", a}, "'12345' is no digest value"},
      {{"--compare"}, "option '--compare' requires an argument"},
      {{"--check=x", a}, "option '--check' doesn't allow an argument"},
      {{"-c", "--tag", a}, "the --tag option is meaningless when verifying checksums"},
      {{"-c", "--compare", "cbf43926", a}, "do not go together"},
      {{"--quiet", a}, "the --quiet option is meaningful only when verifying checksums"},
      {{"--status", a}, "the --status option is meaningful only when verifying checksums"},
      {{"-l", "x", "--blake2b", a}, "invalid length: 'x'"},
      {{"-l", "12", "--blake2b", a}, "length is not a multiple of 8"},
      {{"-l", "520", "--blake2b", a}, "maximum digest length for 'BLAKE2b' is 512 bits"},
      {{"-l", "264", "-a", "blake2b,blake2s", a}, "maximum digest length for 'BLAKE2s' is 256"},
      {{"-l", "256", "--sha256", a}, "--length is only supported with"},
      {{"--sha3-256", "-l", "128", a}, "--length is only supported with"},
      {{"--shake128", "-l", "65544", a}, "maximum digest length for 'SHAKE128' is 65536 bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), ExitUsage);
    EXPECT_THAT(err.Take(), HasSubstr(c.reason));
    EXPECT_EQ(out.Take(), "");
  }
}

TEST_F(CommandLineTest, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(Run({"--md5", "--help", "--bogus"}), ExitOk);
  EXPECT_THAT(out.Take(), HasSubstr("Usage: veritond-cli [OPTION]... [FILE]..."));
  EXPECT_EQ(Run({"--version"}), ExitOk);
  const std::string version = out.Take();
  EXPECT_THAT(version,
              HasSubstr("veritond-cli " EXPECTED_VERSION " (build " EXPECTED_BUILD_NUMBER ")\n"));
  for (const AlgorithmInfo& info : Algorithms) EXPECT_THAT(version, HasSubstr(info.Caption));
  EXPECT_EQ(Run({"--", "--help"}), ExitSomeFileFailed);
  EXPECT_THAT(err.Take(), HasSubstr("--help: No such file"));
}

// A failed write stops a run; the next run in the same process is not stopped.
TEST_F(CommandLineTest, ASecondRunInTheSameProcessStartsClean) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(RunCommandLine({"--md5", a}, full, err.File()), ExitSomeFileFailed);
  std::fclose(full);
  EXPECT_EQ(err.Take(), "veritond-cli: write error: No space left on device\n");
  EXPECT_EQ(Run({"--md5", a, b}), ExitOk);
  EXPECT_EQ(out.Take(), Value(Algorithm::Md5, abc) + "  " + a + "\n" +
                            Value(Algorithm::Md5, empty) + "  " + b + "\n");
}

TEST_F(CommandLineTest, NamesThatAreNotUtf8AreHashedAndWrittenAsTheyAre) {
  const std::string path = dir.Write("\xC3\x28-\xFF", abc);
  EXPECT_EQ(Run({"--md5", path}), ExitOk);
  EXPECT_EQ(out.Take(), Value(Algorithm::Md5, abc) + "  " + path + "\n");
}

}  // namespace
