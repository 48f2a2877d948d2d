// The carry-less-multiply paths of Crc32Add, the 128- and the 512-bit
// folding where this processor has them, against zlib: every length across
// the folding loops' boundaries, odd placements in memory, and running values
// carried over from earlier bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "digest/crc32.h"
#include "digest/paths/cpu_features.h"
#include "support/oracle.h"
#include "support/path_sweep.h"

namespace {

// Continues the CRC of a random prefix over `length` random bytes that sit
// `offset` bytes into a buffer ending right after them, so that a read
// beyond the end shows under the address sanitizer.
void ExpectMatchesZlib(std::mt19937_64& rng, std::size_t length, std::size_t offset) {
  const oracle::Bytes whole = oracle::RandomBytes(rng, rng() % 40 + length);
  const std::size_t prefix = whole.size() - length;
  oracle::Bytes placed(offset + length);
  std::copy(whole.begin() + static_cast<std::ptrdiff_t>(prefix), whole.end(),
            placed.begin() + static_cast<std::ptrdiff_t>(offset));
  const std::uint32_t start = oracle::Crc32(whole.data(), prefix);
  EXPECT_EQ(Crc32Add(start, placed.data() + offset, static_cast<std::uint32_t>(length)),
            oracle::Crc32(whole.data(), whole.size()))
      << "length " << length << ", offset " << offset << ", start " << std::hex << start;
}

class Crc32Clmul : public testing::Test {
 protected:
  void SetUp() override {
    if (!Cpu().Pclmul) GTEST_SKIP() << "no carry-less multiply on this processor";
  }
  std::mt19937_64 rng_{0xC1C32u};
};

// Up to 1100 bytes reaches every loop of both widths: the 64- and 256-byte
// rounds, the single 64- and 16-byte folds after them and every partial
// last block.
TEST_F(Crc32Clmul, EveryLengthUpTo1100AtRandomOffsetsMatchesZlib) {
  path_sweep::ForEachChoice({Algorithm::Crc32}, [&] {
    for (std::size_t length = 0; length <= 1100; ++length) {
      for (int placement = 0; placement < 4; ++placement)
        ExpectMatchesZlib(rng_, length, rng_() % 64);
    }
  });
}

TEST_F(Crc32Clmul, LargeLengthsMatchZlib) {
  path_sweep::ForEachChoice({Algorithm::Crc32}, [&] {
    for (std::size_t length : {std::size_t{4} << 20, (std::size_t{4} << 20) + 15})
      ExpectMatchesZlib(rng_, length, 0);
    for (int round = 0; round < 30; ++round)
      ExpectMatchesZlib(rng_, rng_() % (1u << 20), rng_() % 64);
  });
}

}  // namespace
