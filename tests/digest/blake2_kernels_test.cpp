// Each other kernel of BLAKE2b and BLAKE2s against the portable one, on
// random chaining values and blocks, with byte counters about to carry out
// of their low word and out of both: the fronts' messages never come near
// enough to 2^64 (BLAKE2s) or 2^128 (BLAKE2b) bytes to show a fault there.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "digest/kernels/blake2_compress.h"
#include "digest/paths/path_table.h"
#include "support/oracle.h"
#include "support/path_sweep.h"

namespace {

using oracle::Bytes;

template <typename Variant>
using Compress = void (*)(Blake2State<Variant>&, const std::uint8_t*, std::size_t, std::uint32_t,
                          bool);

template <typename Variant>
struct Of;
template <>
struct Of<Blake2b> {
  static constexpr Algorithm kAlgorithm = Algorithm::Blake2b;
  static constexpr Compress<Blake2b> kPortable = Blake2bCompressPortable;
};
template <>
struct Of<Blake2s> {
  static constexpr Algorithm kAlgorithm = Algorithm::Blake2s;
  static constexpr Compress<Blake2s> kPortable = Blake2sCompressPortable;
};

// Each kernel the path table chooses from subsets of this processor's
// features but the portable one, named by its features.
template <typename Variant>
std::vector<std::pair<std::string, Compress<Variant>>> OtherKernels() {
  std::vector<std::pair<std::string, Compress<Variant>>> kernels;
  for (const path_sweep::Choice& choice : path_sweep::DistinctChoices({Of<Variant>::kAlgorithm})) {
    const Compress<Variant> kernel =
        ChoosePaths(choice.Features).template KernelOf<Of<Variant>::kAlgorithm>();
    if (kernel != Of<Variant>::kPortable) kernels.emplace_back(choice.Name, kernel);
  }
  return kernels;
}

template <typename Variant>
class Blake2Kernels : public testing::Test {
 protected:
  using Word = typename Variant::Word;
  static constexpr std::uint32_t kBlock = kBlake2BlockBytes<Variant>;

  // Counters a few blocks short of carrying out of the low word, and of
  // running out of both words, beside small ones.
  Blake2State<Variant> RandomState(int trial) {
    constexpr Word most = std::numeric_limits<Word>::max();
    Blake2State<Variant> state;
    for (Word& word : state.Hash) word = static_cast<Word>(rng_());
    const Word nearEnd = most - static_cast<Word>(rng_() % (std::uint64_t{4} * kBlock));
    switch (trial % 4) {
      case 0:
        state.Counter[0] = static_cast<Word>(rng_() % 100000);
        state.Counter[1] = 0;
        break;
      case 1:
        state.Counter[0] = nearEnd;
        state.Counter[1] = 0;
        break;
      case 2:
        state.Counter[0] = nearEnd;
        state.Counter[1] = static_cast<Word>(rng_());
        break;
      default:
        state.Counter[0] = nearEnd;
        state.Counter[1] = most;
        break;
    }
    return state;
  }

  static void ExpectSame(const Blake2State<Variant>& other, const Blake2State<Variant>& portable) {
    EXPECT_EQ(std::vector<Word>(std::begin(other.Hash), std::end(other.Hash)),
              std::vector<Word>(std::begin(portable.Hash), std::end(portable.Hash)));
    EXPECT_EQ(other.Counter[0], portable.Counter[0]);
    EXPECT_EQ(other.Counter[1], portable.Counter[1]);
  }

  std::mt19937_64 rng_{0xB2C0u};
};

using Variants = testing::Types<Blake2b, Blake2s>;
class VariantNames {
 public:
  template <typename Variant>
  static std::string GetName(int) {
    return std::is_same_v<Variant, Blake2b> ? "Blake2b" : "Blake2s";
  }
};
TYPED_TEST_SUITE(Blake2Kernels, Variants, VariantNames);

// Runs of one to five blocks, so that the chaining value also passes from
// block to block inside a kernel. The blocks end their buffer and sit at an
// odd offset, so that a misaligned or overlong read shows under the address
// sanitizer.
TYPED_TEST(Blake2Kernels, BlocksAsThePortableKernel) {
  using Variant = TypeParam;
  for (const auto& [name, kernel] : OtherKernels<Variant>()) {
    SCOPED_TRACE("kernel chosen for " + name);
    for (int trial = 0; trial < 400; ++trial) {
      const std::size_t count = 1 + this->rng_() % 5;
      const std::size_t offset = this->rng_() % 64;
      const Bytes placed = oracle::RandomBytes(this->rng_, offset + this->kBlock * count);
      Blake2State<Variant> other = this->RandomState(trial);
      Blake2State<Variant> expected = other;
      kernel(other, placed.data() + offset, count, this->kBlock, false);
      Of<Variant>::kPortable(expected, placed.data() + offset, count, this->kBlock, false);
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << count << " blocks");
      this->ExpectSame(other, expected);
    }
  }
}

// Every number of the last block's bytes, the count carrying with some.
TYPED_TEST(Blake2Kernels, LastBlockAsThePortableKernel) {
  using Variant = TypeParam;
  for (const auto& [name, kernel] : OtherKernels<Variant>()) {
    SCOPED_TRACE("kernel chosen for " + name);
    for (int trial = 0; trial < 400; ++trial) {
      const auto bytes = static_cast<std::uint32_t>(trial % (this->kBlock + 1));
      const std::size_t offset = this->rng_() % 64;
      Bytes placed = oracle::RandomBytes(this->rng_, offset + this->kBlock);
      std::memset(placed.data() + offset + bytes, 0, this->kBlock - bytes);
      Blake2State<Variant> other = this->RandomState(trial / 7);
      Blake2State<Variant> expected = other;
      kernel(other, placed.data() + offset, 1, bytes, true);
      Of<Variant>::kPortable(expected, placed.data() + offset, 1, bytes, true);
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << bytes << " bytes");
      this->ExpectSame(other, expected);
    }
  }
}

}  // namespace
