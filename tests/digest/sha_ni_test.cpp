// The SHA-extensions paths of SHA-1, SHA-224/256 and the SHA-224/256 pair
// against the portable compression and OpenSSL: every context field after
// every Add, random splits at odd addresses, counts that carry, and pairs whose
// contexts hold different pending bytes or stand at different fills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/sha1_compress.h"
#include "digest/kernels/sha256_compress.h"
#include "digest/paths/cpu_features.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "support/oracle.h"

namespace {

using oracle::Bytes;

constexpr std::uint32_t kBlockBytes = 64;

// Add as the engines define it, one byte at a time: every full block is
// converted in Buffer and handed to the engine's portable compression.
template <typename Context>
void ReferenceAdd(const std::uint8_t* bytes, std::size_t length, Context& ctx,
                  void (*compress)(Context&)) {
  auto* block = reinterpret_cast<std::uint8_t*>(ctx.Buffer);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t fill = ctx.ByteCount[0] % kBlockBytes;
    block[fill] = bytes[i];
    if (++ctx.ByteCount[0] == 0) ++ctx.ByteCount[1];
    if (fill + 1 < kBlockBytes) continue;
    for (std::size_t w = 0; w < 16; ++w) {
      const std::uint8_t* b = block + 4 * w;
      ctx.Buffer[w] =
          std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
    }
    compress(ctx);
  }
}

// The fields that mean something between Adds: the count, the chaining value
// and the pending bytes of the block.
template <typename Context>
testing::AssertionResult SameFields(const Context& actual, const Context& expected) {
  const std::uint32_t pending = expected.ByteCount[0] % kBlockBytes;
  const auto* actualBytes = reinterpret_cast<const std::uint8_t*>(actual.Buffer);
  const auto* expectedBytes = reinterpret_cast<const std::uint8_t*>(expected.Buffer);
  if (actual.ByteCount[0] != expected.ByteCount[0] || actual.ByteCount[1] != expected.ByteCount[1])
    return testing::AssertionFailure() << "ByteCount differs";
  if (!std::equal(std::begin(actual.Hash), std::end(actual.Hash), std::begin(expected.Hash)))
    return testing::AssertionFailure() << "Hash differs at count " << expected.ByteCount[0];
  if (!std::equal(actualBytes, actualBytes + pending, expectedBytes))
    return testing::AssertionFailure() << "pending bytes differ at count " << expected.ByteCount[0];
  return testing::AssertionSuccess();
}

// The message placed `offset` bytes into a buffer that ends right after it,
// so that a read past its end shows under the address sanitizer.
Bytes Placed(const Bytes& message, std::size_t offset) {
  Bytes placed(offset, 0xEE);
  placed.insert(placed.end(), message.begin(), message.end());
  return placed;
}

template <typename Context>
struct Engine {
  std::string opensslName;
  void (*start)(Context&);
  void (*add)(const void*, std::uint32_t, Context&);
  void (*compress)(Context&);
};

void Sha1Compress(Sha1Context& ctx) { Sha1CompressWords(ctx.Hash, ctx.Buffer); }
void Sha256Compress(Sha256Context& ctx) { Sha256CompressWords(ctx.Hash, ctx.Buffer); }

const Engine<Sha1Context> kSha1{"SHA1", Sha1Start, Sha1Add, Sha1Compress};
const Engine<Sha256Context> kSha224{"SHA224", Sha224Start, Sha256Add, Sha256Compress};
const Engine<Sha256Context> kSha256{"SHA256", Sha256Start, Sha256Add, Sha256Compress};

std::uint32_t Size(std::size_t length) { return static_cast<std::uint32_t>(length); }

class ShaNi : public testing::Test {
 protected:
  void SetUp() override {
    if (!Cpu().Sha) GTEST_SKIP() << "no SHA extensions on this processor";
  }

  // Random messages in random pieces at odd addresses, some starting from a
  // count just below a 2^32 boundary so that it carries within the message.
  template <typename Context>
  void ExpectAddsMatchReference(const Engine<Context>& engine) {
    for (int round = 0; round < 60; ++round) {
      Context ctx;
      engine.start(ctx);
      if (round % 3 == 0) {
        ctx.ByteCount[0] = 0xFFFFFFFFu - static_cast<std::uint32_t>(rng_() % 300);
        ctx.ByteCount[1] = static_cast<std::uint32_t>(rng_() % 3);
      }
      Context expected = ctx;
      const Bytes message = oracle::RandomBytes(rng_, rng_() % 4000);
      const std::size_t offset = rng_() % 16;
      const Bytes placed = Placed(message, offset);
      std::size_t done = 0;
      for (std::size_t piece : oracle::RandomSplit(rng_, message.size())) {
        engine.add(placed.data() + offset + done, Size(piece), ctx);
        ReferenceAdd(message.data() + done, piece, expected, engine.compress);
        done += piece;
        ASSERT_TRUE(SameFields(ctx, expected)) << engine.opensslName << ", round " << round;
      }
    }
  }

  std::mt19937_64 rng_{0x5A4E1u};
};

TEST_F(ShaNi, AddsLeaveEveryFieldAsThePortableAddWould) {
  ExpectAddsMatchReference(kSha1);
  ExpectAddsMatchReference(kSha224);
  ExpectAddsMatchReference(kSha256);
}

// Each context first takes a prefix of its own, so that the two may differ in
// their chaining values, their pending bytes and their fill; then both take
// the same message through paired Adds.
TEST_F(ShaNi, PairedAddsLeaveEachContextAsItsOwnAddsWould) {
  const struct {
    const char* what;
    const Engine<Sha256Context>& first;
    const Engine<Sha256Context>& second;
    std::size_t firstPrefix, secondPrefix;
  } cases[] = {
      {"SHA-224 and SHA-256 from their start", kSha224, kSha256, 0, 0},
      {"different pending bytes at one fill", kSha224, kSha256, 100, 100},
      {"one fill, different counts", kSha256, kSha224, 30, 30 + 5 * kBlockBytes},
      {"different fills", kSha256, kSha256, 10, 75},
      {"whole blocks in both, different fills", kSha224, kSha256, 128, 131},
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
      const Bytes prefix[2] = {oracle::RandomBytes(rng_, c.firstPrefix),
                               oracle::RandomBytes(rng_, c.secondPrefix)};
      const Engine<Sha256Context>* engine[2] = {&c.first, &c.second};
      Sha256Context ctx[2], expected[2];
      for (int i = 0; i < 2; ++i) {
        engine[i]->start(ctx[i]);
        Sha256Add(prefix[i].data(), Size(prefix[i].size()), ctx[i]);
        expected[i] = ctx[i];
      }
      Sha256AddPair(nullptr, 0, ctx[0], ctx[1]);
      const Bytes message = oracle::RandomBytes(rng_, rng_() % 4000);
      const std::size_t offset = rng_() % 16;
      const Bytes placed = Placed(message, offset);
      std::size_t done = 0;
      for (std::size_t piece : oracle::RandomSplit(rng_, message.size())) {
        Sha256AddPair(placed.data() + offset + done, Size(piece), ctx[0], ctx[1]);
        for (int i = 0; i < 2; ++i) {
          ReferenceAdd(message.data() + done, piece, expected[i], Sha256Compress);
          ASSERT_TRUE(SameFields(ctx[i], expected[i])) << "context " << i;
        }
        done += piece;
      }
      for (int i = 0; i < 2; ++i) {
        Bytes whole = prefix[i];
        whole.insert(whole.end(), message.begin(), message.end());
        std::uint8_t out[32];
        const std::uint32_t digestLength = engine[i] == &kSha224 ? 28 : 32;
        Sha256Finish(out, ctx[i], digestLength);
        EXPECT_EQ(oracle::Hex(out, digestLength),
                  oracle::Hex(oracle::Digest(engine[i]->opensslName, whole)))
            << "context " << i;
      }
    }
  }
}

// One Add of every length up to 1100 bytes and of a few large ones, at odd
// addresses: whole-block runs straight from the caller's bytes, each engine
// alone and the pair.
TEST_F(ShaNi, SingleAddsOfManyLengthsMatchOpenSsl) {
  std::vector<std::size_t> lengths(1101);
  for (std::size_t n = 0; n < lengths.size(); ++n) lengths[n] = n;
  lengths.insert(lengths.end(), {(std::size_t{1} << 20) + 37, std::size_t{4} << 20});
  for (std::size_t length : lengths) {
    SCOPED_TRACE(testing::Message() << "length " << length);
    const Bytes message = oracle::RandomBytes(rng_, length);
    const std::size_t offset = rng_() % 64;
    const Bytes placed = Placed(message, offset);
    const std::uint8_t* data = placed.data() + offset;

    Sha1Context sha1;
    Sha1Start(sha1);
    Sha1Add(data, Size(length), sha1);
    std::uint8_t out1[20];
    Sha1Finish(out1, sha1);
    EXPECT_EQ(oracle::Hex(out1, 20), oracle::Hex(oracle::Digest("SHA1", message)));

    Sha256Context alone[2], paired[2];
    Sha224Start(alone[0]);
    Sha256Start(alone[1]);
    paired[0] = alone[0];
    paired[1] = alone[1];
    Sha256Add(data, Size(length), alone[0]);
    Sha256Add(data, Size(length), alone[1]);
    Sha256AddPair(data, Size(length), paired[0], paired[1]);
    for (Sha256Context* ctx : {&alone[0], &paired[0]}) {
      std::uint8_t out[28];
      Sha256Finish(out, *ctx, 28);
      EXPECT_EQ(oracle::Hex(out, 28), oracle::Hex(oracle::Digest("SHA224", message)));
    }
    for (Sha256Context* ctx : {&alone[1], &paired[1]}) {
      std::uint8_t out[32];
      Sha256Finish(out, *ctx, 32);
      EXPECT_EQ(oracle::Hex(out, 32), oracle::Hex(oracle::Digest("SHA256", message)));
    }
  }
}

}  // namespace
