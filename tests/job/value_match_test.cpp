// Comparing finished values with an expected one: the window's clipboard
// comparison, --compare and -c all ask MatchingAlgorithm.

#include <gtest/gtest.h>

#include <string>

#include "job/value_match.h"

namespace {

TEST(MatchingAlgorithm, ComparesWithEveryFinishedCandidateInAnyCase) {
  using A = Algorithm;
  HashResults results;
  results.CrcValue = 0xCBF43926u;
  results.DigestSlots[7][0] = 0xAB;  // WHIRLPOOL, a row the list may hide
  results.ShowFlags.fill(false);
  const std::string whirlpool = "ab" + std::string(126, '0');
  EXPECT_EQ(MatchingAlgorithm(results, OtherValues{}, AlgorithmSet::All(), "cbf43926"),
            std::nullopt)
      << "no value before the job finished";

  results.HashDone = true;
  const struct {
    AlgorithmSet candidates;
    std::string hex;
    std::optional<Algorithm> matched;
  } cases[] = {
      {AlgorithmSet::All(), "cbf43926", A::Crc32},
      {AlgorithmSet::All(), "CBF43926", A::Crc32},
      {{A::Crc32}, "cbf43926", A::Crc32},
      {{A::Md5, A::Sha1}, "cbf43926", std::nullopt},  // only the candidates count
      {AlgorithmSet::All(), whirlpool, A::Whirlpool},
      {{A::Sha512, A::Whirlpool}, whirlpool, A::Whirlpool},
      {{A::Sha512}, whirlpool, std::nullopt},
      {AlgorithmSet::All(), "cbf43927", std::nullopt},
      {AlgorithmSet::All(), "cbf4392", std::nullopt},
      {AlgorithmSet::All(), "", std::nullopt},
  };
  for (const auto& c : cases) {
    results.UpperHex = !results.UpperHex;  // the shown case never matters
    EXPECT_EQ(MatchingAlgorithm(results, OtherValues{}, c.candidates, c.hex), c.matched) << c.hex;
  }
}

}  // namespace
