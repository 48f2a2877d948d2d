// The SHA-512 paths that take whole blocks straight from the caller's bytes
// and compute their schedules eight (AVX-512) or four (AVX2) blocks at a time,
// and the paired Add that shares one schedule between two contexts. The block
// functions are checked against the portable compression; Add and the paired
// Add, through whichever path this processor takes, against a block-by-block
// model of the context and against OpenSSL.

#include "digest/kernels/x86/sha512_avx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/sha512_compress.h"
#include "digest/paths/cpu_features.h"
#include "digest/sha512.h"
#include "support/oracle.h"

namespace {

using oracle::Bytes;

constexpr std::size_t kBlockBytes = 128;

// A context that has taken prefix, with stale words in Buffer past its
// partial block.
Sha512Context ContextAfter(std::mt19937_64& rng, void (*start)(Sha512Context&),
                           const Bytes& prefix) {
  Sha512Context ctx;
  for (auto& word : ctx.Buffer) word = rng();
  start(ctx);
  Sha512Add(prefix.data(), static_cast<std::uint32_t>(prefix.size()), ctx);
  return ctx;
}

// The portable compression, one block at a time through Buffer.
void CompressEachBlock(const std::uint8_t* blocks, std::size_t count, Sha512Context& ctx) {
  for (std::size_t b = 0; b < count; ++b) {
    for (std::size_t j = 0; j < 16; ++j) {
      std::uint64_t word = 0;
      for (std::size_t k = 0; k < 8; ++k) word = word << 8 | blocks[b * kBlockBytes + 8 * j + k];
      ctx.Buffer[j] = word;
    }
    Sha512CompressWords(ctx.Hash, ctx.Buffer);
  }
}

std::vector<std::uint64_t> HashOf(const Sha512Context& ctx) {
  return {std::begin(ctx.Hash), std::end(ctx.Hash)};
}

// A vector path's block functions, and whether this processor can run them.
struct VectorPath {
  const char* name;
  bool available;
  void (*blocks)(std::uint64_t (&)[8], const std::uint8_t*, std::size_t);
  void (*blockPairs)(std::uint64_t (&)[8], std::uint64_t (&)[8], const std::uint8_t*, std::size_t);
};

// Names the path in test output instead of dumping its bytes.
void PrintTo(const VectorPath& path, std::ostream* os) { *os << path.name; }

class Sha512Vector : public testing::TestWithParam<VectorPath> {
 protected:
  void SetUp() override {
    if (!GetParam().available) GTEST_SKIP() << "no " << GetParam().name << " on this processor";
  }
};

// Counts around the batches of four and eight blocks, from unaligned data
// that ends right after the last block, so that a read past it shows under
// the address sanitizer.
TEST_P(Sha512Vector, BlocksMatchThePortableCompression) {
  std::mt19937_64 rng(0x512A);
  for (std::size_t count = 0; count <= 25; ++count) {
    const std::size_t offset = rng() % 8;
    const Bytes placed = oracle::RandomBytes(rng, offset + count * kBlockBytes);
    const std::uint8_t* blocks = placed.data() + offset;
    Sha512Context first = ContextAfter(rng, Sha384Start, oracle::RandomBytes(rng, 300));
    Sha512Context second = ContextAfter(rng, Sha512Start, oracle::RandomBytes(rng, 1000));
    Sha512Context expectedFirst = first;
    Sha512Context expectedSecond = second;
    CompressEachBlock(blocks, count, expectedFirst);
    CompressEachBlock(blocks, count, expectedSecond);

    Sha512Context single = first;
    GetParam().blocks(single.Hash, blocks, count);
    EXPECT_EQ(HashOf(single), HashOf(expectedFirst)) << count << " blocks alone";
    GetParam().blockPairs(first.Hash, second.Hash, blocks, count);
    EXPECT_EQ(HashOf(first), HashOf(expectedFirst)) << count << " blocks, first of a pair";
    EXPECT_EQ(HashOf(second), HashOf(expectedSecond)) << count << " blocks, second of a pair";
  }
}

std::string PathName(const testing::TestParamInfo<VectorPath>& path) { return path.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Paths, Sha512Vector,
    testing::Values(VectorPath{"AVX512", Cpu().Avx512, Sha512BlocksAvx512, Sha512BlockPairsAvx512},
                    VectorPath{"AVX2", Cpu().Avx2, Sha512BlocksAvx2, Sha512BlockPairsAvx2}),
    PathName);

// Whatever path Add takes, the context must end as block-by-block adding
// leaves it: the count, the chaining value, and the bytes of the partial
// block at the start of Buffer.
void ExpectContextOf(const Sha512Context& ctx, const Sha512Context& started, const Bytes& message,
                     std::size_t taken) {
  Sha512Context expected = started;
  const std::size_t whole = taken / kBlockBytes;
  CompressEachBlock(message.data(), whole, expected);
  EXPECT_EQ(ctx.ByteCount[0], taken);
  EXPECT_EQ(ctx.ByteCount[1], 0u);
  EXPECT_EQ(HashOf(ctx), HashOf(expected)) << "after " << taken << " bytes";
  EXPECT_EQ(0, std::memcmp(ctx.Buffer, message.data() + whole * kBlockBytes, taken % kBlockBytes))
      << "partial block after " << taken << " bytes";
}

TEST(Sha512Add, SingleAndPairedAddsLeaveTheContextAsBlockByBlockAdding) {
  std::mt19937_64 rng(0x512B);
  for (int round = 0; round < 20; ++round) {
    const Bytes message = oracle::RandomBytes(rng, rng() % 5000);
    Sha512Context started;
    Sha512Start(started);
    Sha512Context single = started;
    Sha512Context first = started;
    Sha512Context second = started;
    std::size_t taken = 0;
    for (std::size_t piece : oracle::RandomSplit(rng, message.size())) {
      const auto length = static_cast<std::uint32_t>(piece);
      Sha512Add(message.data() + taken, length, single);
      Sha512AddPair(message.data() + taken, length, first, second);
      taken += piece;
      for (const Sha512Context* ctx : {&single, &first, &second})
        ExpectContextOf(*ctx, started, message, taken);
    }
  }
}

// SHA-384 and SHA-512 fed as a pair, with the contexts' earlier bytes equal,
// equal in number only, or different in number; each must come out as its
// own message's digest.
TEST(Sha512Add, PairedAddsMatchOpenSslWhateverTheContextsTookBefore) {
  const struct {
    const char* name;
    std::size_t firstPrefix, secondPrefix;
    bool samePrefixBytes;
  } cases[] = {
      {"same bytes before", 200, 200, true},
      {"as many other bytes before", 200, 200, false},
      {"as many whole blocks before", 256, 256, false},
      {"different counts before", 100, 250, false},
  };
  std::mt19937_64 rng(0x512C);
  for (const auto& c : cases) {
    for (int round = 0; round < 10; ++round) {
      const Bytes firstPrefix = oracle::RandomBytes(rng, c.firstPrefix);
      const Bytes secondPrefix =
          c.samePrefixBytes ? firstPrefix : oracle::RandomBytes(rng, c.secondPrefix);
      const Bytes message = oracle::RandomBytes(rng, rng() % 20000);
      Sha512Context first = ContextAfter(rng, Sha384Start, firstPrefix);
      Sha512Context second = ContextAfter(rng, Sha512Start, secondPrefix);
      std::size_t taken = 0;
      for (std::size_t piece : oracle::RandomSplit(rng, message.size())) {
        Sha512AddPair(message.data() + taken, static_cast<std::uint32_t>(piece), first, second);
        taken += piece;
      }
      Bytes firstWhole = firstPrefix;
      Bytes secondWhole = secondPrefix;
      firstWhole.insert(firstWhole.end(), message.begin(), message.end());
      secondWhole.insert(secondWhole.end(), message.begin(), message.end());
      std::uint8_t out[2][64];
      Sha512Finish(out[0], first, 48);
      Sha512Finish(out[1], second, 64);
      EXPECT_EQ(oracle::Hex(out[0], 48), oracle::Hex(oracle::Digest("SHA384", firstWhole)))
          << c.name << ", " << message.size() << " bytes";
      EXPECT_EQ(oracle::Hex(out[1], 64), oracle::Hex(oracle::Digest("SHA512", secondWhole)))
          << c.name << ", " << message.size() << " bytes";
    }
  }
}

// One Add of several MiB from an odd address, the way the job feeds its
// chunks, alone and as a pair.
TEST(Sha512Add, LargeUnalignedAddsMatchOpenSsl) {
  std::mt19937_64 rng(0x512D);
  const Bytes placed = oracle::RandomBytes(rng, (std::size_t{4} << 20) + 77);
  const std::uint8_t* data = placed.data() + 5;
  const auto length = static_cast<std::uint32_t>(placed.size() - 5);
  Sha512Context single, first, second;
  Sha512Start(single);
  Sha384Start(first);
  Sha512Start(second);
  Sha512Add(data, length, single);
  Sha512AddPair(data, length, first, second);
  std::uint8_t out[3][64];
  Sha512Finish(out[0], single, 64);
  Sha512Finish(out[1], first, 48);
  Sha512Finish(out[2], second, 64);
  const std::string expected512 = oracle::Hex(oracle::Digest("SHA512", data, length));
  EXPECT_EQ(oracle::Hex(out[0], 64), expected512);
  EXPECT_EQ(oracle::Hex(out[1], 48), oracle::Hex(oracle::Digest("SHA384", data, length)));
  EXPECT_EQ(oracle::Hex(out[2], 64), expected512);
}

}  // namespace
