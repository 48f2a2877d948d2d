// Reading a whole checksum file: its lines numbered as a warning names them,
// whatever their ends, and a read error told apart from the end.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sums/checksum_file.h"

namespace {

const std::string kMd5 = "900150983cd24fb0d6963f7d28e17f72";

struct Read {
  int number;
  LineKind kind;
  std::string name;
  bool operator==(const Read&) const = default;
};

std::vector<Read> ReadAll(std::string text, const LineAlgorithms& allowed = {}) {
  std::FILE* file = ::fmemopen(text.data(), text.size(), "rb");
  EXPECT_NE(file, nullptr);
  ChecksumFileReader reader(file, allowed);
  std::vector<Read> lines;
  while (const std::optional<ParsedLine> parsed = reader.Next())
    lines.push_back({reader.LineNumber(), parsed->Kind, parsed->Line.Name});
  EXPECT_EQ(reader.Error(), 0);
  std::fclose(file);
  return lines;
}

TEST(ChecksumFileReader, NumbersEveryLineAndParsesItForTheAllowedAlgorithms) {
  // A name longer than any path is still read: opening it tells.
  const std::string longName(20'000, 'n');
  const std::string tooLong = kMd5 + "  " + std::string(MaxChecksumLineLength, 'n');
  EXPECT_EQ(ReadAll("# list\r\n" + kMd5 + "  a\r\n\n" + tooLong + "\njunk\n" + kMd5 + "  " +
                    longName + "\n" + kMd5 + "  last"),
            (std::vector<Read>{{1, LineKind::Skipped, ""},
                               {2, LineKind::Checksum, "a"},
                               {3, LineKind::Skipped, ""},
                               {4, LineKind::Improper, ""},
                               {5, LineKind::Improper, ""},
                               {6, LineKind::Checksum, longName},
                               {7, LineKind::Checksum, "last"}}));
  EXPECT_EQ(ReadAll(kMd5 + "  a\n", {{Algorithm::Sha1}, true}),
            (std::vector<Read>{{1, LineKind::Improper, ""}}));
  EXPECT_TRUE(ReadAll("").empty());
}

// As coreutils reads BSD md5 -r's one-space lines: the first GNU line read
// decides whether a name starts after two characters or after one space.
TEST(ChecksumFileReader, TheFirstGnuLineDecidesHowValueAndNameArePartedAsCoreutilsReadsThem) {
  const std::string md5 = kMd5;
  const struct {
    std::string text;
    std::vector<Read> lines;
  } cases[] = {
      {md5 + " a\n" + md5 + "  a\n" + md5 + " *a\n",
       {{1, LineKind::Checksum, "a"},
        {2, LineKind::Checksum, " a"},
        {3, LineKind::Checksum, "*a"}}},
      {md5 + "  a\n" + md5 + " a\n" + md5 + " *a\n",
       {{1, LineKind::Checksum, "a"}, {2, LineKind::Improper, ""}, {3, LineKind::Checksum, "a"}}},
      // Neither a tag line nor an improper one decides.
      {"MD5 (t) = " + md5 + "\nabc  x\n" + md5 + " a\n" + md5 + "  b\n",
       {{1, LineKind::Checksum, "t"},
        {2, LineKind::Improper, ""},
        {3, LineKind::Checksum, "a"},
        {4, LineKind::Checksum, " b"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text), c.lines) << c.text;
}

TEST(ChecksumFileReader, TellsAFailedReadFromTheEnd) {
  // A folder opens as a stream on Linux, and every read of it fails.
  std::FILE* folder = std::fopen(std::filesystem::temp_directory_path().c_str(), "rb");
  ASSERT_NE(folder, nullptr);
  ChecksumFileReader reader(folder, LineAlgorithms{});
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_EQ(reader.Error(), EISDIR);
  std::fclose(folder);
}

}  // namespace
