// CRC-32C and CRC-64/NVME, and the CRC-32 kernels that share their folding,
// every kernel against python3-crcmod: the
// catalogue's check values, every length across the folding loops' edges at
// odd addresses and continued from earlier bytes, large inputs; and the
// combination of two pieces' values.

#include "digest/crc32c_crc64nvme.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_tables.h"
#include "digest/paths/cpu_features.h"
#include "support/oracle.h"

#if defined(__x86_64__)
#include "digest/kernels/x86/crc32c_sse42.h"
#include "digest/kernels/x86/crc_fold.h"
#elif defined(__aarch64__)
#include "digest/kernels/arm64/crc_fold.h"
#endif

namespace {

using oracle::Bytes;

struct Crc {
  std::string name;
  std::uint64_t polynomial;  // in its normal writing
  unsigned width;
  std::uint64_t check;  // of "123456789", from the CRC catalogue
};

const Crc kCrc32{"CRC32", 0x04C11DB7u, 32, 0xCBF43926u};
const Crc kCrc32c{"CRC32C", 0x1EDC6F41u, 32, 0xE3069283u};
const Crc kCrc64Nvme{"CRC64NVME", 0xAD93D23594C93659u, 64, 0xAE8B14860A799888u};

struct Kernel {
  const Crc* crc;
  std::string name;
  std::function<std::uint64_t(std::uint64_t, const std::uint8_t*, std::uint32_t)> add;
  bool CpuFeatures::*needs;  // null: any processor
};

void PrintTo(const Kernel& kernel, std::ostream* os) { *os << kernel.crc->name << kernel.name; }

template <auto Add>
std::function<std::uint64_t(std::uint64_t, const std::uint8_t*, std::uint32_t)> Widened() {
  return [](std::uint64_t value, const std::uint8_t* data, std::uint32_t length) {
    using Word = decltype(Add(0, data, length));
    return std::uint64_t{Add(static_cast<Word>(value), data, length)};
  };
}

std::vector<Kernel> Kernels() {
  std::vector<Kernel> kernels = {
      {&kCrc32, "Table", Widened<Crc32ByTable>(), nullptr},
      {&kCrc32c, "Table", Widened<Crc32cByTable>(), nullptr},
      {&kCrc64Nvme, "Table", Widened<Crc64NvmeByTable>(), nullptr},
  };
#if defined(__x86_64__)
  kernels.insert(kernels.end(),
                 {
                     {&kCrc32, "Fold128", Widened<Crc32Fold128>(), &CpuFeatures::Pclmul},
                     {&kCrc32, "Fold512", Widened<Crc32Fold512>(), &CpuFeatures::Vpclmul},
                     {&kCrc32c, "Sse42", Widened<Crc32cSse42>(), &CpuFeatures::Sse42},
                     {&kCrc32c, "Fold128", Widened<Crc32cFold128>(), &CpuFeatures::Pclmul},
                     {&kCrc32c, "Fold512", Widened<Crc32cFold512>(), &CpuFeatures::Vpclmul},
                     {&kCrc64Nvme, "Fold128", Widened<Crc64NvmeFold128>(), &CpuFeatures::Pclmul},
                     {&kCrc64Nvme, "Fold512", Widened<Crc64NvmeFold512>(), &CpuFeatures::Vpclmul},
                 });
#elif defined(__aarch64__)
  kernels.push_back({&kCrc32, "Pmull", Widened<Crc32FoldPmull>(), &CpuFeatures::Pmull});
  kernels.push_back({&kCrc32c, "Pmull", Widened<Crc32cFoldPmull>(), &CpuFeatures::Pmull});
  kernels.push_back({&kCrc64Nvme, "Pmull", Widened<Crc64NvmeFoldPmull>(), &CpuFeatures::Pmull});
#endif
  return kernels;
}

class CrcKernel : public testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    const Kernel& kernel = GetParam();
    if (kernel.needs != nullptr && !(Cpu().*kernel.needs))
      GTEST_SKIP() << "this processor lacks what " << kernel.name << " needs";
    if (kernel.needs == &CpuFeatures::Vpclmul && !Cpu().Avx512) GTEST_SKIP() << "no AVX-512";
  }
};

TEST_P(CrcKernel, CheckValueOfTheNineDigits) {
  const Kernel& kernel = GetParam();
  const auto* digits = reinterpret_cast<const std::uint8_t*>("123456789");
  EXPECT_EQ(kernel.add(0, digits, 9), kernel.crc->check);
  EXPECT_EQ(kernel.add(kernel.add(0, digits, 4), digits + 4, 5), kernel.crc->check);
  EXPECT_EQ(kernel.add(kernel.crc->check, digits, 0), kernel.crc->check);
}

// Every length to 1100 reaches every loop of both widths (the 64- and
// 256-byte rounds, the single folds after them, each partial last block);
// each body sits at an odd offset in a buffer that ends right after it, so
// that a read past the end shows under the address sanitizer, and continues
// the value of a random prefix.
TEST_P(CrcKernel, EveryLengthAndLargeOnesContinuedFromAPrefixMatchCrcmod) {
  const Kernel& kernel = GetParam();
  std::mt19937_64 rng(0xC2C2u);
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 1100; ++length) lengths.push_back(length);
  for (std::size_t length :
       {std::size_t{4} << 20, (std::size_t{4} << 20) + 15, std::size_t{999999}})
    lengths.push_back(length);
  std::vector<Bytes> wholes;
  std::vector<std::size_t> prefixes;
  for (std::size_t length : lengths) {
    prefixes.push_back(rng() % 40);
    wholes.push_back(oracle::RandomBytes(rng, prefixes.back() + length));
  }
  const std::vector<std::uint64_t> expected =
      oracle::Crcmod(kernel.crc->polynomial, kernel.crc->width, wholes);
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const Bytes& whole = wholes[i];
    const std::size_t prefix = prefixes[i];
    const std::size_t offset = rng() % 64;
    Bytes placed(offset + lengths[i]);
    std::copy(whole.begin() + static_cast<std::ptrdiff_t>(prefix), whole.end(),
              placed.begin() + static_cast<std::ptrdiff_t>(offset));
    const std::uint64_t start = kernel.add(0, whole.data(), static_cast<std::uint32_t>(prefix));
    ASSERT_EQ(kernel.add(start, placed.data() + offset, static_cast<std::uint32_t>(lengths[i])),
              expected[i])
        << "length " << lengths[i] << ", offset " << offset << ", prefix " << prefix;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, CrcKernel, testing::ValuesIn(Kernels()),
                         [](const testing::TestParamInfo<Kernel>& param) {
                           return param.param.crc->name + param.param.name;
                         });

// A's and B's values with B's length give the value of A followed by B,
// for empty pieces on either side, lengths around a byte's and a word's
// powers of two, and pieces of megabytes.
TEST(CrcJoin, PiecesCombineToTheWholeInputsValue) {
  std::mt19937_64 rng(0xC0B1u);
  std::vector<std::pair<std::size_t, std::size_t>> cuts = {
      {0, 0}, {0, 9}, {9, 0}, {1, 1}, {100, 255}, {100, 256}, {3, 4097}, {1 << 20, (3 << 20) + 5}};
  std::vector<Bytes> wholes;
  wholes.reserve(cuts.size());
  for (auto [first, second] : cuts) wholes.push_back(oracle::RandomBytes(rng, first + second));
  const std::vector<std::uint64_t> crc32c = oracle::Crcmod(kCrc32c.polynomial, 32, wholes);
  const std::vector<std::uint64_t> crc64 = oracle::Crcmod(kCrc64Nvme.polynomial, 64, wholes);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const auto [first, second] = cuts[i];
    const std::uint8_t* a = wholes[i].data();
    const std::uint8_t* b = a + first;
    const auto n = static_cast<std::uint32_t>(first);
    const auto m = static_cast<std::uint32_t>(second);
    EXPECT_EQ(Crc32cJoin(Crc32cAdd(0, a, n), Crc32cAdd(0, b, m), second), crc32c[i])
        << first << " + " << second << " bytes";
    EXPECT_EQ(Crc64NvmeJoin(Crc64NvmeAdd(0, a, n), Crc64NvmeAdd(0, b, m), second), crc64[i])
        << first << " + " << second << " bytes";
  }
}

}  // namespace
