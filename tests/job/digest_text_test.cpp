#include <gtest/gtest.h>

#include "job/digest_text.h"
#include "job/hash_results.h"

namespace {

TEST(DigestToHex, TwoDigitsPerByteInEitherCase) {
  const std::uint8_t bytes[] = {0x00, 0xAB, 0x0F};
  EXPECT_EQ(DigestToHex(bytes, 3, LetterCase::Capital), "00AB0F");
  EXPECT_EQ(DigestToHex(bytes, 3, LetterCase::Small), "00ab0f");
  EXPECT_EQ(DigestToHex(bytes, 0, LetterCase::Capital), "");
}

TEST(DigestToHex, LongestDigestAndRepeatedCallsKeepTheirOwnText) {
  std::uint8_t ones[64], twos[64];
  std::fill(std::begin(ones), std::end(ones), 0x11);
  std::fill(std::begin(twos), std::end(twos), 0x22);
  const std::string first = DigestToHex(ones, 64, LetterCase::Capital);
  const std::string second = DigestToHex(twos, 64, LetterCase::Capital);
  EXPECT_EQ(first, std::string(128, '1'));
  EXPECT_EQ(second, std::string(128, '2'));
}

TEST(RowValueText, CrcReadsAsItsNumberAndDigestsInStoredOrder) {
  HashResults results;
  results.CrcValue = 0x0000ABCDu;
  for (int i = 0; i < SlotSize; ++i)
    results.DigestSlots[0][i] = static_cast<std::uint8_t>(0xF0 + i);
  EXPECT_EQ(RowValueText(results, Algorithm::Crc32, LetterCase::Capital), "")
      << "no value before a job has finished";

  results.HashDone = true;
  EXPECT_EQ(RowValueText(results, Algorithm::Crc32, LetterCase::Capital), "0000ABCD");
  EXPECT_EQ(RowValueText(results, Algorithm::Md5, LetterCase::Capital),
            "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF");
  EXPECT_EQ(RowValueText(results, Algorithm::Crc32, LetterCase::Small), "0000abcd");
}

TEST(RowValueText, EveryRowHasTheLengthOfItsDigest) {
  HashResults results;
  results.HashDone = true;
  const std::size_t expected[RowCount] = {8, 32, 40, 56, 64, 96, 128, 40, 128};
  for (int row = 0; row < RowCount; ++row) {
    EXPECT_EQ(RowValueText(results, ResultRows[row].Id, LetterCase::Capital).size(), expected[row])
        << ResultRows[row].Caption;
  }
}

}  // namespace
