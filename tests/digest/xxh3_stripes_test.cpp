// XXH3's vector stripe kernels, where this processor family has them,
// against the portable one (which the engine
// tests hold to libxxhash): from every place in a block, over counts that
// end inside a block, on one block's end and several blocks on, at odd
// addresses, from random lanes.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/xxh3_stripes.h"

#if defined(__x86_64__)
#include "digest/kernels/x86/xxh3_stripes.h"
#elif defined(__aarch64__)
#include "digest/kernels/arm64/xxh3_stripes.h"
#endif
#include "digest/paths/cpu_features.h"
#include "support/oracle.h"

namespace {

using Stripes = std::uint32_t (*)(std::uint64_t (&)[8], std::uint32_t, const std::uint8_t*,
                                  std::size_t);

struct Kernel {
  std::string name;
  Stripes stripes;
  bool CpuFeatures::*needs;  // null: any x86-64
};

void PrintTo(const Kernel& kernel, std::ostream* os) { *os << kernel.name; }

class Xxh3Stripes : public testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    if (GetParam().needs != nullptr && !(Cpu().*GetParam().needs))
      GTEST_SKIP() << "this processor lacks " << GetParam().name;
  }
};

TEST_P(Xxh3Stripes, MatchesThePortableKernel) {
  std::mt19937_64 rng(0x57121u);
  const oracle::Bytes data = oracle::RandomBytes(rng, 64 * 100 + 7);
  for (std::uint32_t place = 0; place < 16; ++place) {
    for (std::size_t count : {0, 1, 2, 15, 16, 17, 31, 32, 33, 48, 99}) {
      std::uint64_t expected[8];
      for (auto& lane : expected) lane = rng();
      std::uint64_t got[8];
      std::memcpy(got, expected, sizeof got);
      const std::size_t offset = rng() % 8;
      const std::uint32_t expectedPlace =
          Xxh3StripesPortable(expected, place, data.data() + offset, count);
      ASSERT_EQ(GetParam().stripes(got, place, data.data() + offset, count), expectedPlace);
      ASSERT_EQ(std::vector<std::uint64_t>(got, got + 8),
                std::vector<std::uint64_t>(expected, expected + 8))
          << "from place " << place << ", " << count << " stripes";
    }
  }
}

const std::vector<Kernel> kKernels = {
#if defined(__x86_64__)
    {"SSE2", Xxh3StripesSse2, nullptr},
    {"AVX2", Xxh3StripesAvx2, &CpuFeatures::Avx2},
    {"AVX512", Xxh3StripesAvx512, &CpuFeatures::Avx512},
#elif defined(__aarch64__)
    {"NEON", Xxh3StripesNeon, &CpuFeatures::Neon},
#endif
};

INSTANTIATE_TEST_SUITE_P(Vectors, Xxh3Stripes, testing::ValuesIn(kKernels),
                         [](const testing::TestParamInfo<Kernel>& param) {
                           return param.param.name;
                         });

}  // namespace
