// SM3 against the OSCCA examples (GB/T 32905's appendix, with more of the
// same layout) as Debian's python3-cryptography-vectors installs them, and
// against OpenSSL over random messages in random pieces, on every choice of
// paths; its vector paths against the portable compression.

#include "digest/sm3.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/sm3_compress.h"
#include "digest/paths/cpu_features.h"
#include "support/oracle.h"
#include "support/path_sweep.h"
#include "support/rsp_vectors.h"

#if defined(__x86_64__)
#include "digest/kernels/x86/sm3_avx512.h"
#elif defined(__aarch64__)
#include "digest/kernels/arm64/sm3_armsm3.h"
#endif

namespace {

using oracle::Bytes;

std::string Sm3Hex(const Bytes& message, const std::vector<std::size_t>& pieces) {
  Sm3Context ctx;
  Sm3Start(ctx);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    Sm3Add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  Bytes out(32);
  Sm3Finish(ctx, out.data());
  return oracle::Hex(out);
}

TEST(Sm3, OsccaExamples) {
  const auto vectors = rsp_vectors::Read(rsp_vectors::HashVectorsFolder() + "SM3/oscca.txt");
  path_sweep::ForEachChoice({Algorithm::Sm3}, [&] {
    for (const rsp_vectors::Vector& vector : vectors) {
      ASSERT_TRUE(vector.wholeBytes) << "line " << vector.line;
      EXPECT_EQ(Sm3Hex(vector.message, {vector.message.size()}), oracle::Hex(vector.digest))
          << "line " << vector.line;
    }
  });
}

// Every length over the padding's cases of one and two blocks, then random
// lengths, each in random pieces.
TEST(Sm3, RandomMessagesMatchOpenSsl) {
  path_sweep::ForEachChoice({Algorithm::Sm3}, [&] {
    std::mt19937_64 rng(0x53A3u);
    for (int round = 0; round < 500; ++round) {
      const std::size_t length = round < 300 ? round : rng() % 20000;
      const Bytes message = oracle::RandomBytes(rng, length);
      ASSERT_EQ(Sm3Hex(message, oracle::RandomSplit(rng, length)),
                oracle::Hex(oracle::Digest("SM3", message)))
          << "length " << length;
    }
  });
}

struct Kernel {
  const char* name;
  bool available;
  void (*blocks)(std::uint32_t (&)[8], const std::uint8_t*, std::size_t);
};

void PrintTo(const Kernel& kernel, std::ostream* os) { *os << kernel.name; }

class Sm3Kernel : public testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    if (!GetParam().available) GTEST_SKIP() << "no " << GetParam().name << " on this processor";
  }
};

// Runs of blocks around the vector path's groups of sixteen, at odd offsets
// and ending their buffer, so that a misaligned or overlong read shows under
// the address sanitizer.
TEST_P(Sm3Kernel, CompressesAsThePortableCode) {
  std::mt19937_64 rng(0x53A4u);
  for (std::size_t count = 0; count <= 40; ++count) {
    const std::size_t offset = rng() % 64;
    const Bytes placed = oracle::RandomBytes(rng, offset + 64 * count);
    std::uint32_t expected[8], hash[8], window[16];
    for (int i = 0; i < 8; ++i) expected[i] = hash[i] = static_cast<std::uint32_t>(rng());
    Sm3BlocksPortable(expected, window, placed.data() + offset, count);
    GetParam().blocks(hash, placed.data() + offset, count);
    ASSERT_EQ(std::vector<std::uint32_t>(hash, hash + 8),
              std::vector<std::uint32_t>(expected, expected + 8))
        << count << " blocks";
  }
}

std::string KernelName(const testing::TestParamInfo<Kernel>& kernel) { return kernel.param.name; }

#if defined(__x86_64__) || defined(__aarch64__)
const Kernel kKernels[] = {
#if defined(__x86_64__)
    {"AVX512", Cpu().Avx512, Sm3BlocksAvx512},
#else
    {"SM3", Cpu().ArmSm3, Sm3BlocksArmSm3},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, Sm3Kernel, testing::ValuesIn(kKernels), KernelName);
#endif

}  // namespace
