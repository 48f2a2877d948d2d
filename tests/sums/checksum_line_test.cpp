// Reading the lines of checksum files as GNU, BSD-tag and SFV tools write
// them, and writing them back.

#include <gtest/gtest.h>

#include <string>

#include "sums/checksum_line.h"
#include "sums/file_algorithms.h"
#include "sums/line_format.h"

namespace {

const std::string kMd5 = "900150983cd24fb0d6963f7d28e17f72";
const std::string kSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha256 = std::string(64, 'c');
const std::string kSha512 = std::string(128, 'e');
const std::string kXxh = "78af5f94892f3950";

TEST(ParseChecksumLine, ReadsEveryFormAndTellsWhichAlgorithmsAValueMayBe) {
  using A = Algorithm;
  // A bare value of 32 digits may be MD5's or XXH128's.
  const AlgorithmSet k32Digits = {A::Md5, A::Xxh128};
  const struct {
    std::string text;
    ChecksumForm form;
    AlgorithmSet candidates;
    std::string hex, name;
  } cases[] = {
      {kMd5 + "  a b", ChecksumForm::Gnu, k32Digits, kMd5, "a b"},
      {kMd5 + " * lead", ChecksumForm::Gnu, k32Digits, kMd5, " lead"},
      {kMd5 + "  name\r", ChecksumForm::Gnu, k32Digits, kMd5, "name"},
      {"\\" + kMd5 + "  a\\nb\\\\c\\rd", ChecksumForm::Gnu, k32Digits, kMd5, "a\nb\\c\rd"},
      {"900150983CD24FB0D6963F7D28E17F72  up", ChecksumForm::Gnu, k32Digits, kMd5, "up"},
      {kSha1 + "  x", ChecksumForm::Gnu, {A::Sha1, A::Ripemd160}, kSha1, "x"},
      {kSha256 + "  x",
       ChecksumForm::Gnu,
       {A::Sha256, A::Sha3_256, A::Sm3, A::Blake3, A::Blake2s},
       kSha256,
       "x"},
      {kSha512 + "  x",
       ChecksumForm::Gnu,
       {A::Sha512, A::Whirlpool, A::Sha3_512, A::Blake2b},
       kSha512,
       "x"},
      {"BLAKE2b (x) = " + kSha512, ChecksumForm::Tag, {A::Blake2b}, kSha512, "x"},  // cksum -a
      {"BLAKE2b-160 (x) = " + kSha1, ChecksumForm::Tag, {A::Blake2b}, kSha1, "x"},  // cksum -l 160
      {"BLAKE2B-512(x)= " + kSha512,
       ChecksumForm::Tag,
       {A::Blake2b},
       kSha512,
       "x"},  // openssl dgst
      {"MD5 (a) = " + kMd5, ChecksumForm::Tag, {A::Md5}, kMd5, "a"},
      {"MD5   (a) = " + kMd5, ChecksumForm::Tag, {A::Md5}, kMd5, "a"},  // rhash --bsd
      {"md5(a)=" + kMd5, ChecksumForm::Tag, {A::Md5}, kMd5, "a"},
      {"RIPEMD-160 (f (1)) = " + kSha1, ChecksumForm::Tag, {A::Ripemd160}, kSha1, "f (1)"},
      {"RMD160 (x) = " + kSha1, ChecksumForm::Tag, {A::Ripemd160}, kSha1, "x"},
      {"\\SHA1 (a\\nb) = " + kSha1, ChecksumForm::Tag, {A::Sha1}, kSha1, "a\nb"},
      {"SHA3-256 (a) = " + kSha256, ChecksumForm::Tag, {A::Sha3_256}, kSha256, "a"},
      {"SHA3-256(a)= " + kSha256, ChecksumForm::Tag, {A::Sha3_256}, kSha256, "a"},  // openssl
      {"SM3 (a) = " + kSha256, ChecksumForm::Tag, {A::Sm3}, kSha256, "a"},          // cksum
      {"SHAKE128-64 (a) = " + kSha1.substr(0, 16),
       ChecksumForm::Tag,
       {A::Shake128},
       kSha1.substr(0, 16),
       "a"},
      // openssl's SHAKE, of the length its value has
      {"SHAKE-256(a)= " + kSha256, ChecksumForm::Tag, {A::Shake256}, kSha256, "a"},
      {"file name.bin 352441C2", ChecksumForm::Sfv, {A::Crc32}, "352441c2", "file name.bin"},
      {kMd5 + " a b", ChecksumForm::Gnu, k32Digits, kMd5, "a b"},  // BSD md5 -r
      {" \t" + kMd5 + "  a", ChecksumForm::Gnu, k32Digits, kMd5, "a"},
      {"  \\" + kMd5 + "  a\\nb", ChecksumForm::Gnu, k32Digits, kMd5, "a\nb"},
      {"\tMD5 (a) = " + kMd5, ChecksumForm::Tag, {A::Md5}, kMd5, "a"},
      // xxhsum: a bare 16 digits may be XXH64's or XXH3's; its tag or, in
      // newer xxhsum's GNU lines, the tag before it says which.
      {kXxh + "  a", ChecksumForm::Gnu, {A::Xxh64, A::Xxh3}, kXxh, "a"},
      {"XXH3 (a) = " + kXxh, ChecksumForm::Tag, {A::Xxh3}, kXxh, "a"},
      {"XXH3_" + kXxh + "  a b", ChecksumForm::Prefixed, {A::Xxh3}, kXxh, "a b"},
      {"\\XXH3_" + kXxh + "  a\\nb", ChecksumForm::Prefixed, {A::Xxh3}, kXxh, "a\nb"},
      {"XXH64_" + kXxh + " *a", ChecksumForm::Prefixed, {A::Xxh64}, kXxh, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedLine parsed = ParseChecksumLine(c.text);
    ASSERT_EQ(parsed.Kind, LineKind::Checksum);
    EXPECT_EQ(parsed.Line, (ChecksumLine{c.form, c.candidates, c.hex, c.name}));
    // Written back in its own form, it reads the same.
    EXPECT_EQ(ParseChecksumLine(FormatChecksumLine(parsed.Line)).Line, parsed.Line);
  }
}

TEST(ParseChecksumLine, SkipsBlanksAndCommentsAndRefusesWhatIsNoChecksumLine) {
  for (const std::string text : {"", "   ", "\r", "# a comment", "; sfv comment"})
    EXPECT_EQ(ParseChecksumLine(text).Kind, LineKind::Skipped) << text;
  const std::string improper[] = {
      "junk",
      kMd5.substr(2) + "  a",   // no algorithm has that length
      kMd5 + "  ",              // no name
      "\\" + kMd5 + "  a\\tb",  // an escape no tool writes
      "\\" + kMd5 + "  a\\",    // an escape cut short
      "SHA256 (a) = " + kMd5,   // tag and length disagree
      "BLAKE2 (a) = " + kMd5,   // a tag we do not know
      "MD5 () = " + kMd5,       // no name
      "name 352441C",           // SFV value of the wrong length
      kMd5 + " ",               // one space, no name
      std::string("a\0b", 3),
      kMd5 + std::string("  a\0b", 5),  // no file is named so: it would open "a"
  };
  for (const std::string& text : improper)
    EXPECT_EQ(ParseChecksumLine(text).Kind, LineKind::Improper) << text;
}

TEST(ParseChecksumLine, AllowedAlgorithmsNarrowWhatALineMayBe) {
  const AlgorithmSet sha1{Algorithm::Sha1};
  const LineAlgorithms sha1Only{sha1, true};
  EXPECT_EQ(ParseChecksumLine(kSha1 + "  x", sha1Only).Line.Candidates, sha1);
  EXPECT_EQ(ParseChecksumLine(kMd5 + "  x", sha1Only).Kind, LineKind::Improper);
  EXPECT_EQ(ParseChecksumLine("MD5 (x) = " + kMd5, sha1Only).Kind, LineKind::Improper);
  EXPECT_EQ(ParseChecksumLine("x 352441C2", sha1Only).Kind, LineKind::Improper);
}

TEST(AlgorithmsOfChecksumFile, KnowsTheConventionalNames) {
  const struct {
    const char* path;
    AlgorithmSet algorithms;
  } cases[] = {
      {"SHA256SUMS", {Algorithm::Sha256}},
      {"dir/MD5SUMS", {Algorithm::Md5}},
      {"debian-12.iso.sha512", {Algorithm::Sha512}},
      {"X.SHA1", {Algorithm::Sha1}},
      {"files.sfv", {Algorithm::Crc32}},
      {"sums.txt", {}},
      {".sha256", {}},  // the ending alone names no file
      {"SHA256SUMS.gpg", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(AlgorithmsOfChecksumFile(c.path), c.algorithms) << c.path;
}

TEST(AlgorithmsForChecksumFile, TheUsersChoiceElseTheFilesNameElseAll) {
  const AlgorithmSet sha1{Algorithm::Sha1}, md5{Algorithm::Md5};
  EXPECT_EQ(AlgorithmsForChecksumFile(sha1, "MD5SUMS"), (LineAlgorithms{sha1, true}));
  EXPECT_EQ(AlgorithmsForChecksumFile({}, "MD5SUMS"), (LineAlgorithms{md5, true}));
  EXPECT_EQ(AlgorithmsForChecksumFile({}, "sums.txt"),
            (LineAlgorithms{AlgorithmSet::All(), false}));
}

}  // namespace
