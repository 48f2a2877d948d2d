#include "digest/sha512.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/oracle.h"

namespace {

using oracle::Bytes;

struct Variant {
  const char* opensslName;
  void (*start)(Sha512Context&);
  std::uint32_t digestLength;
};

const Variant kSha384{"SHA384", Sha384Start, 48};
const Variant kSha512{"SHA512", Sha512Start, 64};

constexpr std::uint8_t kSentinel = 0xEE;

// Finishes into an area larger than the digest and checks that the bytes
// past the digest keep their sentinel.
std::string FinishHex(const Variant& variant, Sha512Context& ctx) {
  std::uint8_t out[80];
  std::memset(out, kSentinel, sizeof out);
  Sha512Finish(out, ctx, variant.digestLength);
  for (std::size_t k = variant.digestLength; k < sizeof out; ++k) {
    EXPECT_EQ(out[k], kSentinel) << variant.opensslName << " wrote byte " << k;
  }
  return oracle::Hex(out, variant.digestLength);
}

std::string DigestHex(const Variant& variant, const Bytes& message) {
  Sha512Context ctx;
  variant.start(ctx);
  Sha512Add(message.data(), static_cast<std::uint32_t>(message.size()), ctx);
  return FinishHex(variant, ctx);
}

// The examples of FIPS 180-2; each digest must fill exactly its length of
// the output area.
TEST(Sha512, PublishedVectorsWriteExactlyTheDigestLength) {
  const std::string twoBlocks =
      "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmno"
      "pqrs"
      "mnopqrstnopqrstu";
  const std::string millionA(1000000, 'a');
  const struct {
    const Variant& variant;
    std::string message;
    const char* digest;
  } cases[] = {
      {kSha512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
       "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {kSha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {kSha512, twoBlocks,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
       "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
      {kSha512, millionA,
       "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
       "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
      {kSha384, "",
       "38b060a751ac96384cd9327eb1b1e36a21fdb71114be0743"
       "4c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      {kSha384, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
       "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {kSha384, twoBlocks,
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d2"
       "2fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
      {kSha384, millionA,
       "9d0e1809716474cb086e834e310a4a1ced149e9c00f24852"
       "7972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.variant.opensslName << ", length " << c.message.size());
    EXPECT_EQ(DigestHex(c.variant, oracle::FromText(c.message)), c.digest);
  }
}

TEST(Sha512, EverySplitPointWithEmptyAddsGivesTheSameDigest) {
  std::mt19937_64 rng(1);
  const Bytes message = oracle::RandomBytes(rng, 300);
  const auto size = static_cast<std::uint32_t>(message.size());
  const std::string expected = oracle::Hex(oracle::Digest("SHA512", message));
  for (std::uint32_t cut = 0; cut <= size; ++cut) {
    Sha512Context ctx;
    Sha512Start(ctx);
    Sha512Add(nullptr, 0, ctx);
    Sha512Add(message.data(), cut, ctx);
    Sha512Add(message.data() + cut, 0, ctx);
    Sha512Add(message.data() + cut, size - cut, ctx);
    ASSERT_EQ(FinishHex(kSha512, ctx), expected) << "cut at " << cut;
  }
}

// Start leaves Buffer alone, so stale bytes must be overwritten or masked
// off by Finish for every count of bytes left in the last block; and each
// start must set every word it owns.
TEST(Sha512, GarbageInTheContextBeforeStartDoesNotChangeTheDigest) {
  std::mt19937_64 rng(2);
  const Bytes all = oracle::RandomBytes(rng, 128);
  for (const Variant* variant : {&kSha384, &kSha512}) {
    for (std::size_t length = 0; length <= all.size(); ++length) {
      const Bytes message(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
      Sha512Context ctx;
      std::memset(&ctx, 0xFF, sizeof ctx);
      variant->start(ctx);
      Sha512Add(message.data(), static_cast<std::uint32_t>(length), ctx);
      EXPECT_EQ(FinishHex(*variant, ctx),
                oracle::Hex(oracle::Digest(variant->opensslName, message)))
          << variant->opensslName << ", length " << length;
    }
  }
}

// A 128-byte block and "abc" added to a count just below a 2^64 boundary:
// the count must carry into the high word, and Finish must compress "abc",
// the marker and the exact 128-bit bit count, which the expected context
// gets by hand.
TEST(Sha512, ByteCountCarriesAndFinishWritesTheExactBitCount) {
  const struct {
    std::uint64_t low, high;          // count before the Add
    std::uint64_t newLow, newHigh;    // count after adding 131 bytes
    std::uint64_t bitsHigh, bitsLow;  // the length words of the final block
  } cases[] = {
      {0xFFFFFFFFFFFFFF80u, 0, 3, 1, 0x8, 0x18},
      {0xFFFFFFFFFFFFFF80u, 7, 3, 8, 0x40, 0x18},
      // no carry; the top bits of the low word move up
      {0xDFFFFFFFFFFFFF80u, 0, 0xE000000000000003u, 0, 0x7, 0x18},
  };
  Bytes message(128, 'x');
  message.insert(message.end(), {'a', 'b', 'c'});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.high << ":" << c.low);
    Sha512Context ctx;
    Sha512Start(ctx);
    ctx.ByteCount[0] = c.low;
    ctx.ByteCount[1] = c.high;
    Sha512Add(message.data(), static_cast<std::uint32_t>(message.size()), ctx);
    EXPECT_EQ(ctx.ByteCount[0], c.newLow);
    EXPECT_EQ(ctx.ByteCount[1], c.newHigh);

    Sha512Context expected = ctx;
    std::memset(expected.Buffer, 0, sizeof expected.Buffer);
    expected.Buffer[0] = 0x6162638000000000u;  // "abc" and the marker
    expected.Buffer[14] = c.bitsHigh;
    expected.Buffer[15] = c.bitsLow;
    Sha512Compress(expected);

    std::uint8_t out[64];
    Sha512Finish(out, ctx, 64);
    EXPECT_EQ(std::vector(std::begin(ctx.Hash), std::end(ctx.Hash)),
              std::vector(std::begin(expected.Hash), std::end(expected.Hash)));
  }
}

}  // namespace
