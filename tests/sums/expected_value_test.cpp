// Reading the values a user pastes to compare with.

#include <gtest/gtest.h>

#include "sums/expected_value.h"
#include "support/pasted_values.h"

namespace {

using A = Algorithm;

// Published vectors of "abc" (FIPS 180-2, RFC 1321, the CRC catalogue's
// check of "123456789" for CRC-32).
const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kSha512Abc =
    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
    "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
const std::string kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";

std::string AbcValue(Algorithm a) {
  switch (a) {
    case A::Sha256:
      return kSha256Abc;
    case A::Sha512:
    case A::Whirlpool:
      return kSha512Abc;
    case A::Sha1:
    case A::Ripemd160:
      return kSha1Abc;
    case A::Md5:
      return kMd5Abc;
    default:
      return "cbf43926";
  }
}

// Each form of the table reads as its value, the one algorithm it names, or
// those of its length.
TEST(ParseExpectedValues, ReadsEveryFormOfThePastedTable) {
  for (const pasted::Form& form : pasted::Forms) {
    const std::string hex = AbcValue(form.Of);
    const std::vector<ExpectedValue> values = ParseExpectedValues(pasted::Text(form, hex));
    ASSERT_EQ(values.size(), 1U) << form.Name;
    EXPECT_EQ(values[0].Hex, hex) << form.Name;
    EXPECT_TRUE(values[0].Candidates.Has(form.Of)) << form.Name;
  }
  // Named, the one; by length, all of it.
  EXPECT_EQ(ParseExpectedValues("WHIRLPOOL : " + kSha512Abc)[0].Candidates,
            AlgorithmSet{A::Whirlpool});
  EXPECT_EQ(ParseExpectedValues(kSha512Abc)[0].Candidates, WithValueDigits(kSha512Abc.size()));
}

TEST(ParseExpectedValues, ReadsTheLinesOfChecksumFilesAsBefore) {
  for (const std::string& text :
       {"\\" + kSha256Abc + "  a\\nb", "SHA-256 (name with (parens) = x) = " + kSha256Abc,
        kSha256Abc + "  C:\\files\\a=b.txt"}) {
    ASSERT_EQ(ParseExpectedValues(text).size(), 1U) << text;
    EXPECT_EQ(ParseExpectedValues(text)[0].Hex, kSha256Abc) << text;
  }
}

// The window's copy of all rows: a value for each, each with its algorithm.
TEST(ParseExpectedValues, SeveralLinesEachNamingItsAlgorithm) {
  EXPECT_EQ(ParseExpectedValues("CRC32 : CBF43926\r\nMD5 : " + kMd5Abc +
                                "\r\nSHA256 (x) = " + kSha256Abc + "\r\n"),
            (std::vector<ExpectedValue>{
                {{A::Crc32}, "cbf43926"}, {{A::Md5}, kMd5Abc}, {{A::Sha256}, kSha256Abc}}));
}

TEST(ParseExpectedValues, RefusesWhatIsNoValueOfAKnownLength) {
  std::string notHex = kSha256Abc, splitByABlank = kSha256Abc, shortTag = "SHA256 (abc.txt) = ";
  notHex[0] = 'g';
  splitByABlank[32] = ' ';
  shortTag.append(kSha256Abc, 2);
  const std::string cases[] = {
      "",
      "   ",
      "hello world",
      "0x",
      kSha256Abc.substr(1),
      notHex,
      splitByABlank,
      kSha256Abc + "0",
      kSha256Abc + " abc.txt",
      shortTag,
      "SHA-256 : ",                              // a row copied before it had a value
      "SHA-256 : " + kMd5Abc,                    // named, of another length
      "sha256:" + kSha1Abc,                      //
      kSha256Abc + "\n" + kSha256Abc,            // two values, neither named
      "MD5 : " + kMd5Abc + "\nsee the page",     // a line that is no value
      kSha256Abc + "  a.iso\nMD5 : " + kMd5Abc,  // of several, one not named
      "NOSUCH : " + kMd5Abc,
  };
  for (const std::string& text : cases) EXPECT_TRUE(ParseExpectedValues(text).empty()) << text;
}

}  // namespace
