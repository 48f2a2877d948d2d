// Every engine and every joint unit of the job, on every choice of paths this
// processor (as the environment leaves it) offers them, against an
// independent implementation, over random messages of many lengths, each fed
// in random pieces with empty pieces between.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engines.h"
#include "support/path_sweep.h"

namespace {

class DifferentialTest : public testing::TestWithParam<engines::Engine> {};

TEST_P(DifferentialTest, RandomMessagesInRandomPiecesMatchTheOracle) {
  const engines::Engine& engine = GetParam();
  path_sweep::ForEachChoice(engine.members, [&] {
    std::mt19937_64 rng(0x5EED0000u + std::hash<std::string>{}(engine.name));
    for (int round = 0; round < 400; ++round) {
      const std::size_t length = (round < 300) ? round : rng() % 5000;
      const oracle::Bytes message = oracle::RandomBytes(rng, length);
      const std::string expected = oracle::Hex(engines::Reference(engine, message));
      ASSERT_EQ(oracle::Hex(engines::OneShot(engine, message)), expected) << "length " << length;
      for (int split = 0; split < 3; ++split) {
        ASSERT_EQ(oracle::Hex(engine.digest(message, oracle::RandomSplit(rng, length))), expected)
            << "length " << length << ", split " << split;
      }
    }
  });
}

TEST_P(DifferentialTest, PaddingBoundariesMatchTheOracle) {
  const engines::Engine& engine = GetParam();
  path_sweep::ForEachChoice(engine.members, [&] {
    std::mt19937_64 rng(42);
    for (std::size_t length : oracle::BoundaryLengths()) {
      const oracle::Bytes message = oracle::RandomBytes(rng, length);
      EXPECT_EQ(oracle::Hex(engines::OneShot(engine, message)),
                oracle::Hex(engines::Reference(engine, message)))
          << "length " << length;
    }
  });
}

// Every pair of cut points of one message, with empty pieces around and
// between them: each buffered fill level meets each length of the next Add.
TEST_P(DifferentialTest, EveryTwoCutsOfOneMessageWithEmptyAddsGiveTheOneShotDigest) {
  const engines::Engine& engine = GetParam();
  std::mt19937_64 rng(0x2C075u);
  const oracle::Bytes message = oracle::RandomBytes(rng, 200);
  const std::string expected = oracle::Hex(engines::Reference(engine, message));
  path_sweep::ForEachChoice(engine.members, [&] {
    for (std::size_t first = 0; first <= message.size(); ++first) {
      for (std::size_t second = first; second <= message.size(); ++second) {
        const std::vector<std::size_t> pieces = {
            0, first, 0, second - first, 0, message.size() - second};
        ASSERT_EQ(oracle::Hex(engine.digest(message, pieces)), expected)
            << "cuts at " << first << " and " << second;
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(AllEngines, DifferentialTest, testing::ValuesIn(engines::All()),
                         engines::TestName);
INSTANTIATE_TEST_SUITE_P(JointUnits, DifferentialTest, testing::ValuesIn(engines::JointUnits()),
                         engines::TestName);

}  // namespace
