#include "digest/sha2.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "support/oracle.h"

namespace {

constexpr std::uint8_t kFill = 0x5A;
constexpr std::uint8_t kSentinel = 0xEE;

// Contexts are filled with a known byte before use and compared byte for
// byte, padding included, so that any byte an operation wrote shows.
using ContextBytes = std::array<std::uint8_t, sizeof(Sha2Context)>;

ContextBytes BytesOf(const Sha2Context& ctx) {
  ContextBytes bytes;
  std::memcpy(bytes.data(), &ctx, sizeof ctx);
  return bytes;
}

// Starting with the size in bytes must give the very context that the size
// in bits gives, and its digest of "abc" must fill exactly its length.
TEST(Sha2, BitAndByteSizesStartTheSameEngine) {
  const struct {
    std::int32_t bits, bytes;
    const char* abcDigest;
  } cases[] = {
      {224, 28, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {256, 32, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {384, 48,
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
       "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {512, 64,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.bits);
    Sha2Context byBits;
    Sha2Context byBytes;
    std::memset(&byBits, kFill, sizeof byBits);
    std::memset(&byBytes, kFill, sizeof byBytes);
    ASSERT_EQ(Sha2Start(c.bits, byBits), 0);
    ASSERT_EQ(Sha2Start(c.bytes, byBytes), 0);
    EXPECT_EQ(BytesOf(byBits), BytesOf(byBytes));
    EXPECT_EQ(byBytes.DigestLength, static_cast<std::uint32_t>(c.bytes));

    Sha2Add("abc", 3, byBytes);
    std::uint8_t out[80];
    std::memset(out, kSentinel, sizeof out);
    Sha2Finish(out, byBytes);
    EXPECT_EQ(oracle::Hex(out, static_cast<std::size_t>(c.bytes)), c.abcDigest);
    for (std::size_t k = static_cast<std::size_t>(c.bytes); k < sizeof out; ++k) {
      EXPECT_EQ(out[k], kSentinel) << "byte " << k;
    }
  }
}

TEST(Sha2, UnknownSizeIsRefusedWithoutTouchingTheContext) {
  for (std::int32_t size : {0, 20, 160, -1, -256, 1024}) {
    Sha2Context ctx;
    std::memset(&ctx, kFill, sizeof ctx);
    const ContextBytes before = BytesOf(ctx);
    EXPECT_EQ(Sha2Start(size, ctx), 1) << "size " << size;
    EXPECT_EQ(BytesOf(ctx), before) << "size " << size;
  }
}

// 224 is a size in bits, never a digest length: the engines must not be
// chosen by anything but the four lengths.
TEST(Sha2, AddAndFinishIgnoreAContextWithAnUnknownDigestLength) {
  for (std::uint32_t digestLength : {0u, 20u, 224u, 0x5A5A5A5Au}) {
    Sha2Context ctx;
    std::memset(&ctx, kFill, sizeof ctx);
    ctx.DigestLength = digestLength;
    const ContextBytes before = BytesOf(ctx);
    std::uint8_t out[64];
    std::memset(out, kSentinel, sizeof out);

    Sha2Add("abc", 3, ctx);
    Sha2Finish(out, ctx);

    EXPECT_EQ(BytesOf(ctx), before) << "DigestLength " << digestLength;
    for (std::size_t k = 0; k < sizeof out; ++k) {
      ASSERT_EQ(out[k], kSentinel) << "DigestLength " << digestLength << ", byte " << k;
    }
  }
}

// The job feeds SHA-224 with SHA-256 and SHA-384 with SHA-512 as pairs; any
// pairing, matched or not, must give each context its own digest.
TEST(Sha2, PairedAddsGiveEachContextItsOwnDigest) {
  const std::pair<int, int> pairs[] = {{224, 256}, {384, 512}, {256, 256}, {224, 512}};
  std::mt19937_64 rng(11);
  for (const auto& [firstBits, secondBits] : pairs) {
    const oracle::Bytes message = oracle::RandomBytes(rng, 5000);
    Sha2Context first, second;
    Sha2Start(firstBits, first);
    Sha2Start(secondBits, second);
    std::size_t offset = 0;
    for (std::size_t piece : oracle::RandomSplit(rng, message.size())) {
      Sha2AddPair(message.data() + offset, static_cast<std::uint32_t>(piece), first, second);
      offset += piece;
    }
    std::uint8_t out[2][64];
    Sha2Finish(out[0], first);
    Sha2Finish(out[1], second);
    const std::string name[2] = {"SHA" + std::to_string(firstBits),
                                 "SHA" + std::to_string(secondBits)};
    EXPECT_EQ(oracle::Hex(out[0], firstBits / 8), oracle::Hex(oracle::Digest(name[0], message)));
    EXPECT_EQ(oracle::Hex(out[1], secondBits / 8), oracle::Hex(oracle::Digest(name[1], message)));
  }
}

}  // namespace
