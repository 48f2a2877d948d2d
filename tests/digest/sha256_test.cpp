#include "digest/sha256.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/oracle.h"

namespace {

using oracle::Bytes;

struct Variant {
  const char* opensslName;
  void (*start)(Sha256Context&);
  std::uint32_t digestLength;
};

const Variant kSha224{"SHA224", Sha224Start, 28};
const Variant kSha256{"SHA256", Sha256Start, 32};

constexpr std::uint8_t kSentinel = 0xEE;

// Finishes into an area larger than the digest and checks that the bytes
// past the digest keep their sentinel.
std::string FinishHex(const Variant& variant, Sha256Context& ctx) {
  std::uint8_t out[64];
  std::memset(out, kSentinel, sizeof out);
  Sha256Finish(out, ctx, variant.digestLength);
  for (std::size_t k = variant.digestLength; k < sizeof out; ++k) {
    EXPECT_EQ(out[k], kSentinel) << variant.opensslName << " wrote byte " << k;
  }
  return oracle::Hex(out, variant.digestLength);
}

std::string DigestHex(const Variant& variant, const Bytes& message) {
  Sha256Context ctx;
  variant.start(ctx);
  Sha256Add(message.data(), static_cast<std::uint32_t>(message.size()), ctx);
  return FinishHex(variant, ctx);
}

// The examples of FIPS 180-2 and, for SHA-224, of its change notice; each
// digest must fill exactly its length of the output area.
TEST(Sha256, PublishedVectorsWriteExactlyTheDigestLength) {
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const std::string millionA(1000000, 'a');
  const struct {
    const Variant& variant;
    std::string message;
    const char* digest;
  } cases[] = {
      {kSha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {kSha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {kSha256, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {kSha256, millionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {kSha224, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
      {kSha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {kSha224, twoBlocks, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
      {kSha224, millionA, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.variant.opensslName << ", length " << c.message.size());
    EXPECT_EQ(DigestHex(c.variant, oracle::FromText(c.message)), c.digest);
  }
}

TEST(Sha256, EverySplitPointWithEmptyAddsGivesTheSameDigest) {
  std::mt19937_64 rng(1);
  const Bytes message = oracle::RandomBytes(rng, 300);
  const auto size = static_cast<std::uint32_t>(message.size());
  const std::string expected = oracle::Hex(oracle::Digest("SHA256", message));
  for (std::uint32_t cut = 0; cut <= size; ++cut) {
    Sha256Context ctx;
    Sha256Start(ctx);
    Sha256Add(nullptr, 0, ctx);
    Sha256Add(message.data(), cut, ctx);
    Sha256Add(message.data() + cut, 0, ctx);
    Sha256Add(message.data() + cut, size - cut, ctx);
    ASSERT_EQ(FinishHex(kSha256, ctx), expected) << "cut at " << cut;
  }
}

// Start leaves Buffer alone, so stale bytes must be overwritten or masked
// off by Finish for every count of bytes left in the last block; and each
// start must set every word it owns.
TEST(Sha256, GarbageInTheContextBeforeStartDoesNotChangeTheDigest) {
  std::mt19937_64 rng(2);
  const Bytes all = oracle::RandomBytes(rng, 64);
  for (const Variant* variant : {&kSha224, &kSha256}) {
    for (std::size_t length = 0; length <= all.size(); ++length) {
      const Bytes message(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
      Sha256Context ctx;
      std::memset(&ctx, 0xFF, sizeof ctx);
      variant->start(ctx);
      Sha256Add(message.data(), static_cast<std::uint32_t>(length), ctx);
      EXPECT_EQ(FinishHex(*variant, ctx),
                oracle::Hex(oracle::Digest(variant->opensslName, message)))
          << variant->opensslName << ", length " << length;
    }
  }
}

// A 64-byte block and "abc" added to a count just below a 2^32 boundary:
// the count must carry, and Finish must compress "abc", the marker and the
// exact bit count, which the expected context gets by hand.
TEST(Sha256, ByteCountCarriesAndFinishWritesTheExactBitCount) {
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
    Sha256Context ctx;
    Sha256Start(ctx);
    ctx.ByteCount[0] = c.low;
    ctx.ByteCount[1] = c.high;
    Sha256Add(message.data(), static_cast<std::uint32_t>(message.size()), ctx);
    EXPECT_EQ(ctx.ByteCount[0], c.newLow);
    EXPECT_EQ(ctx.ByteCount[1], c.newHigh);

    Sha256Context expected = ctx;
    std::memset(expected.Buffer, 0, sizeof expected.Buffer);
    expected.Buffer[0] = 0x61626380u;  // "abc" and the marker
    expected.Buffer[14] = c.bitsHigh;
    expected.Buffer[15] = c.bitsLow;
    Sha256Compress(expected);

    std::uint8_t out[32];
    Sha256Finish(out, ctx, 32);
    EXPECT_EQ(std::vector(std::begin(ctx.Hash), std::end(ctx.Hash)),
              std::vector(std::begin(expected.Hash), std::end(expected.Hash)));
  }
}

}  // namespace
