// cksum's CRC, SysV and BSD sums against `cksum -a crc|sysv|bsd`: every
// length across the CRC folding's edges on every kernel, continued from
// earlier bytes at odd addresses; the sums over random pieces, a SysV sum
// past 2^32 and the block counts around their edges.

#include "digest/cksum.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/cksum_sums.h"
#include "digest/paths/cpu_features.h"
#include "support/oracle.h"

#if defined(__x86_64__)
#include "digest/kernels/x86/crc_fold.h"
#elif defined(__aarch64__)
#include "digest/kernels/arm64/crc_fold.h"
#endif

namespace {

using oracle::Bytes;

struct Kernel {
  std::string name;
  std::uint32_t (*add)(std::uint32_t, const std::uint8_t*, std::uint32_t);
  bool (*available)();
};

void PrintTo(const Kernel& kernel, std::ostream* os) { *os << kernel.name; }

std::vector<Kernel> Kernels() {
  std::vector<Kernel> kernels = {{"Table", CksumCrcByTable, [] { return true; }}};
#if defined(__x86_64__)
  kernels.push_back({"Fold128", CksumCrcFold128, [] { return Cpu().Pclmul && Cpu().Sse41; }});
  kernels.push_back({"Fold512", CksumCrcFold512, [] { return Cpu().Vpclmul && Cpu().Avx512; }});
#elif defined(__aarch64__)
  kernels.push_back({"Pmull", CksumCrcFoldPmull, [] { return Cpu().Pmull; }});
#endif
  return kernels;
}

class CksumCrcKernel : public testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    if (!GetParam().available()) GTEST_SKIP() << "this processor lacks " << GetParam().name;
  }
};

TEST_P(CksumCrcKernel, EveryLengthAndLargeOnesContinuedFromAPrefixMatchCksum) {
  const Kernel& kernel = GetParam();
  std::mt19937_64 rng(0xC4C5u);
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 1100; ++length) lengths.push_back(length);
  for (std::size_t length : {std::size_t{4} << 20, (std::size_t{1} << 20) + 15})
    lengths.push_back(length);
  std::vector<Bytes> wholes;
  std::vector<std::size_t> prefixes;
  for (std::size_t length : lengths) {
    prefixes.push_back(rng() % 40);
    wholes.push_back(oracle::RandomBytes(rng, prefixes.back() + length));
  }
  const std::vector<oracle::CksumLine> expected = oracle::Cksum("crc", wholes);
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const std::size_t prefix = prefixes[i];
    const std::size_t offset = rng() % 64;
    Bytes placed(offset + lengths[i]);
    std::copy(wholes[i].begin() + static_cast<std::ptrdiff_t>(prefix), wholes[i].end(),
              placed.begin() + static_cast<std::ptrdiff_t>(offset));
    const std::uint32_t start = kernel.add(0, wholes[i].data(), static_cast<std::uint32_t>(prefix));
    const CksumCrcContext ctx{
        kernel.add(start, placed.data() + offset, static_cast<std::uint32_t>(lengths[i])),
        wholes[i].size()};
    ASSERT_EQ(CksumCrcFinish(ctx), expected[i].Sum)
        << "length " << lengths[i] << ", offset " << offset << ", prefix " << prefix;
    ASSERT_EQ(ctx.Length, expected[i].Size);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, CksumCrcKernel, testing::ValuesIn(Kernels()),
                         [](const testing::TestParamInfo<Kernel>& param) {
                           return param.param.name;
                         });

template <typename Context>
Context Fed(const Bytes& message, std::mt19937_64& rng, void (*start)(Context&),
            void (*add)(Context&, const void*, std::uint32_t)) {
  Context ctx;
  start(ctx);
  std::size_t offset = 0;
  for (std::size_t piece : oracle::RandomSplit(rng, message.size())) {
    add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  return ctx;
}

// Sizes around the blocks' edges, and 20 MB of 0xFF bytes, whose SysV sum
// of every byte passes 2^32: the sums and sizes as cksum writes them.
TEST(CksumSums, SysvAndBsdSumsAndBlocksMatchCksumsText) {
  std::mt19937_64 rng(0x5B5Du);
  std::vector<Bytes> messages;
  for (std::size_t length : {0, 1, 2, 511, 512, 513, 1023, 1024, 1025, 2048, 70000})
    messages.push_back(oracle::RandomBytes(rng, length));
  messages.emplace_back(20'000'000, 0xFF);
  const std::vector<oracle::CksumLine> sysv = oracle::Cksum("sysv", messages);
  const std::vector<oracle::CksumLine> bsd = oracle::Cksum("bsd", messages);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    std::uint8_t value[kCksumValueBytes];
    const auto s = Fed<SysvSumContext>(messages[i], rng, SysvSumStart, SysvSumAdd);
    StoreCksumValue(value, {SysvSumFinish(s), s.Length});
    EXPECT_EQ(CksumValueText(*CksumLineFormOf(Algorithm::SysvSum), value), sysv[i].Text)
        << messages[i].size() << " bytes";
    const auto b = Fed<BsdSumContext>(messages[i], rng, BsdSumStart, BsdSumAdd);
    StoreCksumValue(value, {BsdSumFinish(b), b.Length});
    EXPECT_EQ(CksumValueText(*CksumLineFormOf(Algorithm::BsdSum), value), bsd[i].Text)
        << messages[i].size() << " bytes";
  }
}

TEST(CksumSums, TheCrcFrontOverRandomPiecesMatchesCksum) {
  std::mt19937_64 rng(0xC7C7u);
  std::vector<Bytes> messages;
  for (std::size_t length : {0, 1, 255, 256, 65535, 65536, 16777216})
    messages.push_back(oracle::RandomBytes(rng, length));
  const std::vector<oracle::CksumLine> expected = oracle::Cksum("crc", messages);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const auto ctx = Fed<CksumCrcContext>(messages[i], rng, CksumCrcStart, CksumCrcAdd);
    std::uint8_t value[kCksumValueBytes];
    StoreCksumValue(value, {CksumCrcFinish(ctx), ctx.Length});
    EXPECT_EQ(CksumValueText(*CksumLineFormOf(Algorithm::CksumCrc), value), expected[i].Text)
        << messages[i].size() << " bytes";
  }
}

// Each message cut in two, each piece's context started afresh, the second
// joined into the first: empty pieces on either side, and megabytes.
TEST(CksumSums, TheCrcOfTwoPiecesJoinedMatchesCksum) {
  std::mt19937_64 rng(0x701Au);
  const std::vector<std::pair<std::size_t, std::size_t>> cuts = {
      {0, 0}, {0, 9}, {9, 0}, {1, 255}, {256, 65536}, {1 << 20, (2 << 20) + 3}};
  std::vector<Bytes> messages;
  messages.reserve(cuts.size());
  for (auto [first, second] : cuts) messages.push_back(oracle::RandomBytes(rng, first + second));
  const std::vector<oracle::CksumLine> expected = oracle::Cksum("crc", messages);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    CksumCrcContext first;
    CksumCrcContext second;
    CksumCrcStart(first);
    CksumCrcStart(second);
    CksumCrcAdd(first, messages[i].data(), static_cast<std::uint32_t>(cuts[i].first));
    CksumCrcAdd(second, messages[i].data() + cuts[i].first,
                static_cast<std::uint32_t>(cuts[i].second));
    CksumCrcJoin(first, second);
    EXPECT_EQ(CksumCrcFinish(first), expected[i].Sum)
        << cuts[i].first << " + " << cuts[i].second << " bytes";
  }
}

}  // namespace
