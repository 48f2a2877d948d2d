// veritond-cli run in-process: what it prints and the status it returns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "cli/command_line.h"
#include "job_fixture.h"
#include "support/engines.h"

namespace {

using testing::HasSubstr;

// Captures one stream's text.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::FILE* File() { return file_; }
  std::string Text() {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

class CommandLineTest : public testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    return RunCommandLine(args, out.File(), err.File());
  }

  // The block veritond-cli prints for a file holding message.
  static std::string Block(const std::string& path, const oracle::Bytes& message, bool upper) {
    std::string block = path + "\n";
    for (const auto& engine : engines::All()) {
      std::string value = oracle::Hex(engines::Reference(engine, message));
      if (upper) {
        for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      block += engine.name + " : " + value + "\n";
    }
    return block;
  }

  jobtest::TempDir dir;
  Capture out, err;
};

TEST_F(CommandLineTest, PrintsEveryValueOfEachFileWithABlankLineBetween) {
  const oracle::Bytes first = oracle::FromText("abc"), second = oracle::FromText("");
  const std::string a = dir.Write("a.txt", first), b = dir.Write("b.txt", second);
  EXPECT_EQ(Run({a, b}), ExitOk);
  EXPECT_EQ(out.Text(), Block(a, first, true) + "\n" + Block(b, second, true));
  EXPECT_EQ(err.Text(), "");
}

TEST_F(CommandLineTest, LowerWritesSmallLetters) {
  const oracle::Bytes message = oracle::FromText("message digest");
  const std::string path = dir.Write("m.txt", message);
  EXPECT_EQ(Run({"--lower", path}), ExitOk);
  EXPECT_EQ(out.Text(), Block(path, message, false));
}

TEST_F(CommandLineTest, AFileThatCannotBeOpenedIsReportedAndTheOthersStillHashed) {
  const oracle::Bytes message = oracle::FromText("x");
  const std::string good = dir.Write("good", message), missing = dir.Path("missing");
  EXPECT_EQ(Run({missing, good, dir.Path("")}), ExitSomeFileFailed);
  EXPECT_EQ(out.Text(), Block(good, message, true));
  EXPECT_EQ(err.Text(), "veritond-cli: cannot open '" + missing + "': No such file or directory\n" +
                            "veritond-cli: cannot open '" + dir.Path("") + "': Is a directory\n");
}

TEST_F(CommandLineTest, NamesThatAreNotUtf8AreHashedAndPrintedAsTheyAre) {
  const oracle::Bytes message = oracle::FromText("bytes");
  const std::string path = dir.Write("\xC3\x28-\xFF", message);
  EXPECT_EQ(Run({path}), ExitOk);
  EXPECT_EQ(out.Text(), Block(path, message, true));
}

TEST_F(CommandLineTest, UsageErrorsAndInformation) {
  EXPECT_EQ(Run({}), ExitUsage);
  EXPECT_THAT(err.Text(), HasSubstr("no file given"));
  EXPECT_EQ(Run({"--upper", "file"}), ExitUsage);
  EXPECT_THAT(err.Text(), HasSubstr("unknown option '--upper'"));
  EXPECT_EQ(out.Text(), "");

  EXPECT_EQ(Run({"--version"}), ExitOk);
  EXPECT_THAT(out.Text(), HasSubstr("veritond-cli 2.1 (build 090112)"));
  EXPECT_EQ(Run({"--help"}), ExitOk);
  EXPECT_THAT(out.Text(), HasSubstr("Usage: veritond-cli [--lower]"));
}

TEST_F(CommandLineTest, DoubleDashTakesTheNextArgumentsAsFiles) {
  EXPECT_EQ(Run({"--", "--lower"}), ExitSomeFileFailed);
  EXPECT_THAT(err.Text(), HasSubstr("cannot open '--lower'"));
}

TEST_F(CommandLineTest, TagWritesOneChecksumLinePerAlgorithm) {
  const std::string path = dir.Write("abc", oracle::FromText("abc"));
  EXPECT_EQ(Run({"--tag", "--lower", path}), ExitOk);
  EXPECT_THAT(out.Text(),
              HasSubstr("SHA-256 (" + path +
                        ") = ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"));
  EXPECT_THAT(out.Text(), HasSubstr("CRC32 (" + path + ") = 352441c2\n"));
}

TEST_F(CommandLineTest, CheckTellsWhichAlgorithmMatchesAndFailsOtherwise) {
  const std::string abc = dir.Write("abc", oracle::FromText("abc"));
  const std::string other = dir.Write("other", oracle::FromText("abd"));
  const std::string md5Line = "900150983CD24FB0D6963F7D28E17F72  abc";  // as md5sum writes it
  EXPECT_EQ(Run({"--check", md5Line, abc}), ExitOk);
  EXPECT_EQ(Run({"--check", md5Line, other}), ExitSomeFileFailed);
  EXPECT_EQ(out.Text(), abc + ": MD5\n" + other + ": no match\n");
  EXPECT_EQ(Run({"--check", "12345", abc}), ExitUsage);
  EXPECT_THAT(err.Text(), HasSubstr("'12345' is no digest value"));
  EXPECT_EQ(Run({"--check"}), ExitUsage);
}

// A name with a line break must not split the output into lines that read as
// another file's; the line is marked and the name escaped.
TEST_F(CommandLineTest, NamesWithLineBreaksOrBackslashesAreEscaped) {
  const std::string path = dir.Write("two\nlines\\x", oracle::FromText(""));
  const std::string escaped = dir.Path("two\\nlines\\\\x");
  EXPECT_EQ(Run({"--tag", path}), ExitOk);
  EXPECT_THAT(out.Text(), HasSubstr("\\CRC32 (" + escaped + ") = 00000000\n"));
  EXPECT_EQ(Run({path}), ExitOk);
  EXPECT_THAT(out.Text(), HasSubstr("\\" + escaped + "\nCRC32 : 00000000\n"));
}

}  // namespace
