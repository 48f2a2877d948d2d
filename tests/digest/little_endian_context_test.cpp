// MD5 and RIPEMD-160 count the message in bits, 64 bits wide (MD5 as two
// words, RIPEMD-160 as one number), and clear their whole context when they
// finish. A carry past 2^32 bits needs 512 MiB of input, so the count is
// advanced by hand and the final blocks are built by hand to check what
// Finish makes of it.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "digest/kernels/md5_blocks.h"
#include "digest/kernels/ripemd160_blocks.h"
#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "support/little_endian_padding.h"
#include "support/oracle.h"

namespace {

struct Md5Engine {
  using Context = Md5Context;
  static constexpr std::size_t kHashWords = 4;
  static constexpr const char* kName = "MD5";
  static constexpr const char* kMessageDigest = "f96b697d7cb7938d525a2f31aaf161d0";
  static void Start(Context& ctx) { Md5Start(ctx); }
  static void Add(Context& ctx, const oracle::Bytes& data) {
    Md5Add(ctx, data.data(), static_cast<std::uint32_t>(data.size()));
  }
  static void Finish(std::uint8_t* out, Context& ctx) { Md5Finish(out, ctx); }
  static void Compress(std::uint32_t (&hash)[kHashWords], const std::uint8_t* block) {
    Md5Blocks(hash, block, 1);
  }
  static std::uint64_t Bits(const Context& ctx) {
    return (std::uint64_t{ctx.BitCount[1]} << 32) | ctx.BitCount[0];
  }
  static void SetBits(Context& ctx, std::uint64_t bits) {
    ctx.BitCount[0] = static_cast<std::uint32_t>(bits);
    ctx.BitCount[1] = static_cast<std::uint32_t>(bits >> 32);
  }
};

struct Ripemd160Engine {
  using Context = Ripemd160Context;
  static constexpr std::size_t kHashWords = 5;
  static constexpr const char* kName = "RIPEMD160";
  static constexpr const char* kMessageDigest = "5d0689ef49d2fae572b881b123a85ffa21595f36";
  static void Start(Context& ctx) { Ripemd160Start(ctx); }
  static void Add(Context& ctx, const oracle::Bytes& data) {
    Ripemd160Add(ctx, data.data(), static_cast<std::uint32_t>(data.size()));
  }
  static void Finish(std::uint8_t* out, Context& ctx) { Ripemd160Finish(out, ctx); }
  static void Compress(std::uint32_t (&hash)[kHashWords], const std::uint8_t* block) {
    Ripemd160Blocks(hash, block, 1);
  }
  static std::uint64_t Bits(const Context& ctx) { return ctx.BitCount; }
  static void SetBits(Context& ctx, std::uint64_t bits) { ctx.BitCount = bits; }
};

template <typename Engine>
class LittleEndianContextTest : public testing::Test {};

struct EngineNames {
  template <typename Engine>
  static std::string GetName(int) {
    return Engine::kName;
  }
};

using Engines = testing::Types<Md5Engine, Ripemd160Engine>;
TYPED_TEST_SUITE(LittleEndianContextTest, Engines, EngineNames);

// Start leaves Buffer (and MD5's PadBlock) stale; Finish writes exactly the
// digest, the published one of "message digest", and leaves every byte of the
// context zero.
TYPED_TEST(LittleEndianContextTest, FinishWritesTheDigestAloneAndClearsTheWholeContext) {
  typename TypeParam::Context ctx;
  std::memset(&ctx, 0xA5, sizeof ctx);
  TypeParam::Start(ctx);
  TypeParam::Add(ctx, oracle::FromText("message digest"));
  constexpr std::size_t kDigest = 4 * TypeParam::kHashWords;
  std::uint8_t slot[64];
  std::memset(slot, 0xEE, sizeof slot);
  TypeParam::Finish(slot, ctx);
  EXPECT_EQ(oracle::Hex(slot, kDigest), TypeParam::kMessageDigest);
  EXPECT_EQ(oracle::Bytes(slot + kDigest, slot + 64), oracle::Bytes(64 - kDigest, 0xEE));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ctx);
  EXPECT_EQ(oracle::Bytes(bytes, bytes + sizeof ctx), oracle::Bytes(sizeof ctx, 0));
}

TYPED_TEST(LittleEndianContextTest, BitCountCarriesPastTwoToThe32) {
  std::mt19937_64 rng(29);
  const oracle::Bytes head = oracle::RandomBytes(rng, 24);
  // 10 bytes stay below a multiple of 2^32 bits; 90 and 100 cross it and end
  // with one and with two final blocks.
  for (std::uint32_t length : {10u, 90u, 100u}) {
    SCOPED_TRACE(testing::Message() << length << " bytes");
    typename TypeParam::Context ctx;
    TypeParam::Start(ctx);
    TypeParam::Add(ctx, head);
    // Advance the count by whole blocks, so that Buffer still matches it, to
    // 7 * 2^32 + 0xFFFFFEC0 bits: just short of a carry out of the low word.
    const std::uint64_t before = TypeParam::Bits(ctx) + 0x7FFFFFE00u;
    TypeParam::SetBits(ctx, before);

    TypeParam::Add(ctx, oracle::RandomBytes(rng, length));
    const std::uint64_t after = before + 8 * std::uint64_t{length};
    EXPECT_EQ(TypeParam::Bits(ctx), after);

    // What Finish must make of the context: the buffered bytes, the marker
    // and the exact count in one or two final blocks.
    std::uint32_t hash[TypeParam::kHashWords];
    std::memcpy(hash, ctx.Hash, sizeof hash);
    const oracle::Bytes blocks = padding::LittleEndianFinalBlocks(ctx.Buffer, after);
    for (std::size_t block = 0; block < blocks.size(); block += 64)
      TypeParam::Compress(hash, blocks.data() + block);

    std::uint8_t digest[4 * TypeParam::kHashWords];
    TypeParam::Finish(digest, ctx);
    EXPECT_EQ(oracle::Hex(digest, sizeof digest),
              padding::LittleEndianDigestHex(hash, TypeParam::kHashWords));
  }
}

}  // namespace
