// The AVX-512 compression of WHIRLPOOL against the portable one, on random
// chaining values and blocks, and the add's hand-over of whole blocks to it
// against the byte path through Buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "digest/kernels/whirlpool_compress.h"
#include "digest/kernels/x86/whirlpool_avx512.h"
#include "digest/paths/cpu_features.h"
#include "digest/whirlpool.h"
#include "support/oracle.h"

namespace {

using oracle::Bytes;

class WhirlpoolAvx512 : public testing::Test {
 protected:
  void SetUp() override {
    if (!(Cpu().Avx512 && Cpu().Avx512Vbmi && Cpu().Gfni)) {
      GTEST_SKIP() << "no AVX-512 with VBMI and GFNI on this processor";
    }
  }
  std::mt19937_64 rng_{0x3A11B0u};
};

// Runs of one to five blocks, so that the chaining value also passes from
// block to block inside the vector path. The blocks end their buffer and sit
// at an odd offset, so that a misaligned or overlong read shows under the
// address sanitizer.
TEST_F(WhirlpoolAvx512, CompressesAsThePortablePathDoes) {
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t count = 1 + rng_() % 5;
    const std::size_t offset = rng_() % 64;
    Bytes placed = oracle::RandomBytes(rng_, offset + 64 * count);
    // Blocks of all zeros and all ones too: their first round feeds the
    // S-box the same byte everywhere, the two ends of its range.
    if (trial < 2) std::fill(placed.begin(), placed.end(), std::uint8_t(trial == 0 ? 0 : 0xFF));
    const std::uint8_t* blocks = placed.data() + offset;

    std::uint64_t portable[8];
    for (std::uint64_t& word : portable) word = trial < 2 ? 0 : rng_();
    std::uint64_t vector[8];
    std::memcpy(vector, portable, sizeof vector);

    WhirlpoolBlocksAvx512(vector, blocks, count);
    for (std::size_t i = 0; i < count; ++i) WhirlpoolBlocksPortable(portable, blocks + 64 * i, 1);
    ASSERT_EQ(std::vector<std::uint64_t>(vector, vector + 8),
              std::vector<std::uint64_t>(portable, portable + 8))
        << "trial " << trial << ", " << count << " blocks";
  }
}

// Whole blocks of byte-aligned input that find Buffer empty skip it. Half
// the pieces are whole blocks, so that they often arrive at an empty Buffer
// and sometimes at a partly filled one. Fed one byte per add, the same
// message always goes through Buffer; both contexts must agree in every field
// that carries meaning between adds.
TEST_F(WhirlpoolAvx512, BlocksTakenStraightFromTheInputLeaveTheContextAsBuffering) {
  for (int trial = 0; trial < 200; ++trial) {
    const Bytes message = oracle::RandomBytes(rng_, rng_() % 1500);
    WhirlpoolContext direct;
    WhirlpoolStart(direct);
    for (std::size_t done = 0; done < message.size();) {
      const std::size_t wanted = rng_() % 2 == 0 ? 64 * (rng_() % 4) : rng_() % 70;
      const std::size_t piece = std::min(wanted, message.size() - done);
      WhirlpoolAdd(message.data() + done, static_cast<std::uint32_t>(8 * piece), direct);
      done += piece;
    }
    WhirlpoolContext buffered;
    WhirlpoolStart(buffered);
    for (std::uint8_t byte : message) WhirlpoolAdd(&byte, 8, buffered);

    ASSERT_EQ(direct.ByteIndex, buffered.ByteIndex) << "trial " << trial;
    EXPECT_EQ(direct.BufferedBits, buffered.BufferedBits);
    EXPECT_EQ(0, std::memcmp(direct.BitCount, buffered.BitCount, sizeof direct.BitCount));
    EXPECT_EQ(0, std::memcmp(direct.Buffer, buffered.Buffer, direct.ByteIndex + 1u));
    EXPECT_EQ(0, std::memcmp(direct.Hash, buffered.Hash, sizeof direct.Hash));
  }
}

}  // namespace
