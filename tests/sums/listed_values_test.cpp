// What a checksum file says about one file, for the layouts downloads are
// published with, and the files that cannot be read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sums/listed_values.h"

namespace {

namespace fs = std::filesystem;
using A = Algorithm;

// Published vectors of "abc" (FIPS 180-2, RFC 1321).
const std::string kMd5 = "900150983cd24fb0d6963f7d28e17f72";
const std::string kSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kSha512 =
    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
    "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
const std::string kOther(128, 'b');

const std::string kIso = "debian-12.5.0-amd64-netinst.iso";

const std::string kSignature =
    "-----BEGIN PGP SIGNATURE-----\n"
    "\n"
    "iQIzBAEBCAAdFiEEtMBmODr1gKqcQT4vyp6kJn2ECPIFAmYyABcACgkQyp6kJn2E\n"
    "=Qk3x\n"
    "-----END PGP SIGNATURE-----\n";

class ScratchFolder : public ::testing::Test {
 protected:
  ScratchFolder()
      : folder_(fs::temp_directory_path() / ("veritond-listed-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~ScratchFolder() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.native();
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).native(); }

  fs::path folder_;
};

using ValuesListedForTest = ScratchFolder;

struct Listed {
  AlgorithmSet candidates;
  std::string hex;
  bool operator==(const Listed&) const = default;
};

std::vector<Listed> Values(const ListedValues& listed) {
  std::vector<Listed> values;
  for (const ChecksumLine& line : listed.Lines) values.push_back({line.Candidates, line.Hex});
  return values;
}

TEST_F(ValuesListedForTest, ReadsThePublishedLayouts) {
  const struct {
    const char* layout;
    std::string checksumFile;
    std::string text;
    ChecksumFileRole role;
    std::vector<Listed> values;
    int improper;
  } cases[] = {
      {"Debian's SHA256SUMS",
       "SHA256SUMS",
       std::string(64, 'a') + "  debian-edu-12.5.0-amd64-netinst.iso\n" + kSha256 + "  " + kIso +
           "\n",
       ChecksumFileRole::List,
       {{{A::Sha256}, kSha256}},
       0},
      {"Ubuntu's SHA256SUMS, binary marks",
       "SHA256SUMS",
       kSha256 + " *" + kIso + "\n" + std::string(64, 'c') + " *other.iso\n",
       ChecksumFileRole::List,
       {{{A::Sha256}, kSha256}},
       0},
      {"Fedora's CHECKSUM, clear-signed tag lines with comments",
       "Fedora-Workstation-40-1.14-x86_64-CHECKSUM",
       "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n# " + kIso +
           ": 2295853056 bytes\nSHA256 (" + kIso + ") = " + kSha256 + "\n" + kSignature,
       ChecksumFileRole::List,
       {{{A::Sha256}, kSha256}},
       0},
      {"a clear-signed list, dash-escaped, CR LF",
       "SHA512SUMS.asc",
       "-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA512\r\n\r\n- " + kSha512 + "  ./" + kIso +
           "\r\n" + kSignature,
       ChecksumFileRole::List,
       {{{A::Sha512}, kSha512}},
       0},
      {"a bare-value sidecar",
       kIso + ".sha256",
       kSha256 + "\n",
       ChecksumFileRole::Sidecar,
       {{{A::Sha256}, kSha256}},
       0},
      {"a sidecar naming the path it was built at",
       kIso + ".sha1",
       kSha1 + "  /build/out/" + kIso + "\n",
       ChecksumFileRole::Sidecar,
       {{{A::Sha1}, kSha1}},
       0},
      {"an SFV list",
       "disc.sfv",
       "; made by a tool\n" + kIso + " 352441C2\nother 00000000\n",
       ChecksumFileRole::List,
       {{{A::Crc32}, "352441c2"}},
       0},
      {"a CR LF .md5",
       kIso + ".md5",
       kMd5 + " *" + kIso + "\r\n",
       ChecksumFileRole::Sidecar,
       {{{A::Md5}, kMd5}},
       0},
      {"Gentoo's .DIGESTS: each section's header names its values' algorithm",
       kIso + ".DIGESTS",
       "# BLAKE2B HASH\n" + kOther + "  " + kIso + "\n# SHA512 HASH\n" + kSha512 + "  " + kIso +
           "\n",
       ChecksumFileRole::Sidecar,
       {{{A::Blake2b}, kOther}, {{A::Sha512}, kSha512}},
       0},
      {"Gentoo's .DIGESTS: a section of an algorithm we lack is passed over",
       kIso + ".DIGESTS",
       "# TIGER HASH\n" + kSha256.substr(0, 48) + "  " + kIso + "\n# SHA512 HASH\n" + kSha512 +
           "  " + kIso + "\n",
       ChecksumFileRole::Sidecar,
       {{{A::Sha512}, kSha512}},
       0},
      {"a list naming other files only",
       "SHA256SUMS",
       kSha256 + "  other.iso\n",
       ChecksumFileRole::List,
       {},
       0},
      {"a list naming the file in a sub-folder only",
       "SHA256SUMS",
       kSha256 + "  sub/" + kIso + "\n",
       ChecksumFileRole::List,
       {},
       0},
      {"a line about the file with a value of no length",
       "SHA256SUMS",
       kSha256.substr(1) + "  " + kIso + "\nSHA256 (" + kIso + ") = " + kSha1 + "\n",
       ChecksumFileRole::List,
       {},
       2},
      {"a sidecar's value of the wrong algorithm",
       kIso + ".sha256",
       kMd5 + "\n",
       ChecksumFileRole::Sidecar,
       {},
       1},
      {"a chosen list saved elsewhere names the file by its name",
       "sums.txt",
       kMd5 + "  downloads/" + kIso + "\n",
       ChecksumFileRole::Chosen,
       {{{A::Md5, A::Xxh128}, kMd5}},  // 32 digits and no name that says which
       0},
  };
  const std::string file = PathOf(kIso);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    const ListedValues listed = ValuesListedFor(Write(c.checksumFile, c.text), file, c.role);
    EXPECT_FALSE(listed.Unreadable);
    EXPECT_EQ(Values(listed), c.values);
    EXPECT_EQ(listed.ImproperLines, c.improper);
    EXPECT_EQ(listed.NamesFile(), !c.values.empty() || c.improper > 0);
    fs::remove(PathOf(c.checksumFile));
  }
}

// Lines about the file in an algorithm the program lacks are noted by the
// name the checksum file gives it: a section's, a list's name, a tag; each
// name once, whatever its letter case, and only where the file is named.
TEST_F(ValuesListedForTest, NotesTheAlgorithmsItLacks) {
  const struct {
    std::string checksumFile;
    std::string text;
    ChecksumFileRole role;
    std::vector<std::string> uncheckable;
  } cases[] = {
      {kIso + ".DIGESTS",
       "# TIGER HASH\n" + kOther + "  " + kIso + "\n" + kOther + "  " + kIso +
           ".CONTENTS.gz\n# tiger HASH\n" + kOther + "  " + kIso + "\n",
       ChecksumFileRole::Sidecar,
       {"TIGER"}},
      {"CHECKSUMS", "# FOO HASH\n" + kOther + "  other.iso\n", ChecksumFileRole::List, {}},
      {"q5sums.txt",
       kOther + "  " + kIso + "\n" + kOther + "  other.iso\n",
       ChecksumFileRole::List,
       {"q5"}},
      {"q5sums.txt", kOther + "  other.iso\n", ChecksumFileRole::List, {}},
      {"CHECKSUMS",
       "Q5 (" + kIso + ") = " + kOther + "\nQ5 (other.iso) = " + kOther + "\nR7 (x) = 00\n",
       ChecksumFileRole::List,
       {"Q5"}},
  };
  for (const auto& c : cases) {
    const ListedValues listed =
        ValuesListedFor(Write(c.checksumFile, c.text), PathOf(kIso), c.role);
    EXPECT_EQ(listed.Uncheckable, c.uncheckable) << c.checksumFile << ": " << c.text;
    EXPECT_TRUE(listed.Lines.empty()) << c.text;
    EXPECT_EQ(listed.ImproperLines, 0) << c.text;
    EXPECT_EQ(listed.NamesFile(), !c.uncheckable.empty()) << c.text;
  }
}

// Only a regular file is read, so neither a folder nor a FIFO with no writer
// holds the reader up; these are unreadable even to root.
TEST_F(ValuesListedForTest, ReadsRegularFilesAloneAndNeverWaits) {
  const std::string file = PathOf(kIso);
  fs::create_directory(PathOf(kIso + ".sha256"));
  ASSERT_EQ(::mkfifo(PathOf(kIso + ".md5").c_str(), 0644), 0);
  for (const std::string& name : {kIso + ".sha256", kIso + ".md5", kIso + ".missing"}) {
    const ListedValues listed = ValuesListedFor(PathOf(name), file, ChecksumFileRole::Sidecar);
    EXPECT_TRUE(listed.Unreadable) << name;
    EXPECT_FALSE(listed.NamesFile()) << name;
  }
}

// A mirror's list of many megabytes is read line by line: the file's line
// is found far past the first WholeListBytes, a line across that mark is
// read whole (cut there, ".sig" would be lost and the line taken for the
// file's), and reading ends at the first line past the mark that names the
// file.
TEST_F(ValuesListedForTest, ReadsALongListToTheFirstLineNamingTheFilePastTheWholeListBytes) {
  std::string text;
  for (int i = 0; text.size() + 100 < WholeListBytes; ++i)
    text += kOther.substr(0, 32) + "  pool/main/p" + std::to_string(i) + ".deb\n";
  // The next line starts 10 bytes before the mark.
  text += std::string(WholeListBytes - 10 - text.size() - 1, '#') + "\n";
  text += kOther.substr(0, 32) + "  " + kIso + ".sig\n";
  while (text.size() < 6'500'000) text += kOther.substr(0, 32) + "  pool/main/q.deb\n";
  text += kMd5 + "  " + kIso + "\n" + kOther.substr(0, 32) + "  " + kIso + "\n";
  const ListedValues listed =
      ValuesListedFor(Write("MD5SUMS", text), PathOf(kIso), ChecksumFileRole::List);
  EXPECT_FALSE(listed.Unreadable);
  EXPECT_EQ(Values(listed), (std::vector<Listed>{{{A::Md5}, kMd5}}));
  EXPECT_EQ(listed.ImproperLines, 0);
}

}  // namespace
