#include "digest/sha1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/oracle.h"

namespace {

using oracle::Bytes;

constexpr std::size_t kDigestBytes = 20;
constexpr std::uint8_t kSentinel = 0xEE;

// Finishes into an area larger than the digest and checks that the bytes
// past the digest keep their sentinel.
std::string FinishHex(Sha1Context& ctx) {
  std::uint8_t out[64];
  std::memset(out, kSentinel, sizeof out);
  Sha1Finish(out, ctx);
  for (std::size_t k = kDigestBytes; k < sizeof out; ++k)
    EXPECT_EQ(out[k], kSentinel) << "byte " << k;
  return oracle::Hex(out, kDigestBytes);
}

std::string DigestHex(const Bytes& message) {
  Sha1Context ctx;
  Sha1Start(ctx);
  Sha1Add(message.data(), static_cast<std::uint32_t>(message.size()), ctx);
  return FinishHex(ctx);
}

TEST(Sha1, PublishedVectors) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.message.size()));
    EXPECT_EQ(DigestHex(oracle::FromText(c.message)), c.digest);
  }
}

TEST(Sha1, EverySplitPointWithEmptyAddsGivesTheSameDigest) {
  std::mt19937_64 rng(1);
  const Bytes message = oracle::RandomBytes(rng, 300);
  const auto size = static_cast<std::uint32_t>(message.size());
  const std::string expected = oracle::Hex(oracle::Digest("SHA1", message));
  for (std::uint32_t cut = 0; cut <= size; ++cut) {
    Sha1Context ctx;
    Sha1Start(ctx);
    Sha1Add(nullptr, 0, ctx);
    Sha1Add(message.data(), cut, ctx);
    Sha1Add(message.data() + cut, 0, ctx);
    Sha1Add(message.data() + cut, size - cut, ctx);
    ASSERT_EQ(FinishHex(ctx), expected) << "cut at " << cut;
  }
}

// Start leaves Buffer alone, so stale bytes must be overwritten or masked
// off by Finish for every count of bytes left in the last block.
TEST(Sha1, GarbageInTheContextBeforeStartDoesNotChangeTheDigest) {
  std::mt19937_64 rng(2);
  const Bytes all = oracle::RandomBytes(rng, 64);
  for (std::size_t length = 0; length <= all.size(); ++length) {
    const Bytes message(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    Sha1Context ctx;
    std::memset(&ctx, 0xFF, sizeof ctx);
    Sha1Start(ctx);
    Sha1Add(message.data(), static_cast<std::uint32_t>(length), ctx);
    EXPECT_EQ(FinishHex(ctx), oracle::Hex(oracle::Digest("SHA1", message))) << "length " << length;
  }
}

// A 64-byte block and "abc" added to a count just below a 2^32 boundary:
// the count must carry, and Finish must compress "abc", the marker and the
// exact bit count, which the expected context gets by hand.
TEST(Sha1, ByteCountCarriesAndFinishWritesTheExactBitCount) {
  const struct {
    std::uint32_t low, high;          // count before the Add
    std::uint32_t newLow, newHigh;    // count after adding 67 bytes
    std::uint32_t bitsHigh, bitsLow;  // the length words of the final block
  } cases[] = {
      {0xFFFFFFC0u, 0, 3, 1, 0x8, 0x18},
      {0xFFFFFFC0u, 7, 3, 8, 0x40, 0x18},
      {0xDFFFFFC0u, 0, 0xE0000003u, 0, 0x7, 0x18},  // no carry; top bits of the low word move up
  };
  Bytes message(64, 'x');
  message.insert(message.end(), {'a', 'b', 'c'});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.high << ":" << c.low);
    Sha1Context ctx;
    Sha1Start(ctx);
    ctx.ByteCount[0] = c.low;
    ctx.ByteCount[1] = c.high;
    Sha1Add(message.data(), static_cast<std::uint32_t>(message.size()), ctx);
    EXPECT_EQ(ctx.ByteCount[0], c.newLow);
    EXPECT_EQ(ctx.ByteCount[1], c.newHigh);

    Sha1Context expected = ctx;
    std::memset(expected.Buffer, 0, sizeof expected.Buffer);
    expected.Buffer[0] = 0x61626380u;  // "abc" and the marker
    expected.Buffer[14] = c.bitsHigh;
    expected.Buffer[15] = c.bitsLow;
    Sha1Compress(expected);

    std::uint8_t out[kDigestBytes];
    Sha1Finish(out, ctx);
    EXPECT_EQ(std::vector(std::begin(ctx.Hash), std::end(ctx.Hash)),
              std::vector(std::begin(expected.Hash), std::end(expected.Hash)));
  }
}

}  // namespace
