// Reading the value a user pastes to compare with.

#include <gtest/gtest.h>

#include "sums/expected_value.h"

namespace {

const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(ParseExpectedValue, AcceptsTheFormsPeoplePaste) {
  const struct {
    std::string text;
    std::string hex;
  } cases[] = {
      {kSha256Abc, kSha256Abc},
      {"  BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD\r\n", kSha256Abc},
      {"0x" + kSha256Abc, kSha256Abc},
      {kSha256Abc + "  abc.txt\n", kSha256Abc},
      {kSha256Abc + " *abc.bin", kSha256Abc},
      {"\\" + kSha256Abc + "  a\\nb", kSha256Abc},
      {"SHA256 (abc.txt) = " + kSha256Abc, kSha256Abc},
      {"SHA-256 (name with (parens) = x) = " + kSha256Abc, kSha256Abc},
      {"CBF43926", "cbf43926"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseExpectedValue(c.text), c.hex) << c.text;
}

TEST(ParseExpectedValue, RefusesWhatIsNoDigestOfAKnownLength) {
  std::string notHex = kSha256Abc, splitByABlank = kSha256Abc, shortTag = "SHA256 (abc.txt) = ";
  notHex[0] = 'g';
  splitByABlank[32] = ' ';
  shortTag.append(kSha256Abc, 2);
  const std::string cases[] = {"",
                               "   ",
                               "hello world",
                               "0x",
                               kSha256Abc.substr(1),
                               notHex,
                               splitByABlank,
                               kSha256Abc + "0",
                               kSha256Abc + " abc.txt",
                               shortTag};
  for (const std::string& text : cases) EXPECT_EQ(ParseExpectedValue(text), std::nullopt) << text;
}

}  // namespace
