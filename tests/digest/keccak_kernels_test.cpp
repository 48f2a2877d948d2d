// The vector paths of Keccak-f[1600] against the portable one: absorbing
// runs of blocks of every rate the sponges use into random states, from data
// at odd offsets that ends right after the last block, so that a misaligned
// or overlong read shows under the address sanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/keccak_blocks.h"
#include "digest/paths/cpu_features.h"
#include "support/oracle.h"

#if defined(__x86_64__)
#include "digest/kernels/x86/keccak_avx512.h"
#elif defined(__aarch64__)
#include "digest/kernels/arm64/keccak_sha3.h"
#endif

namespace {

struct Kernel {
  const char* name;
  bool available;
  void (*absorb)(KeccakState&, const std::uint8_t*, std::size_t, std::uint32_t);
};

void PrintTo(const Kernel& kernel, std::ostream* os) { *os << kernel.name; }

class KeccakKernel : public testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    if (!GetParam().available) GTEST_SKIP() << "no " << GetParam().name << " on this processor";
  }
  // A random state in state and a copy of it in copy.
  void RandomState(KeccakState& state, KeccakState& copy) {
    for (auto& lane : state) lane = rng_();
    std::copy(std::begin(state), std::end(state), copy);
  }
  std::mt19937_64 rng_{0x5EC3u};
};

std::vector<std::uint64_t> Lanes(const KeccakState& state) {
  return {std::begin(state), std::end(state)};
}

TEST_P(KeccakKernel, AbsorbsAsThePortableCode) {
  for (std::uint32_t rate : {72u, 104u, 136u, 144u, 168u}) {
    for (std::size_t count = 0; count <= 4; ++count) {
      const std::size_t offset = rng_() % 8;
      const oracle::Bytes placed = oracle::RandomBytes(rng_, offset + count * rate);
      KeccakState state, expected;
      RandomState(state, expected);
      KeccakAbsorbPortable(expected, placed.data() + offset, count, rate);
      GetParam().absorb(state, placed.data() + offset, count, rate);
      ASSERT_EQ(Lanes(state), Lanes(expected)) << "rate " << rate << ", " << count << " blocks";
    }
  }
}

std::string KernelName(const testing::TestParamInfo<Kernel>& kernel) { return kernel.param.name; }

const Kernel kKernels[] = {
#if defined(__x86_64__)
    {"AVX512", Cpu().Avx512, KeccakAbsorbAvx512},
#elif defined(__aarch64__)
    {"SHA3", Cpu().ArmSha3, KeccakAbsorbArmSha3},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, KeccakKernel, testing::ValuesIn(kKernels), KernelName);

}  // namespace
