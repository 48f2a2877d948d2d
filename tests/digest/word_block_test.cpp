// SHA-1, SHA-224, SHA-256, SHA-384 and SHA-512 share one way of buffering,
// counting and padding their blocks of big-endian words: the context-level
// behaviour that the oracle comparison over random messages cannot see,
// checked once for all five.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "digest/algorithms.h"
#include "digest/kernels/sha1_compress.h"
#include "digest/kernels/sha256_compress.h"
#include "digest/kernels/sha512_compress.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "support/oracle.h"

namespace {

using oracle::Bytes;

// One word-block engine as its own functions see it, named by the algorithm
// whose digest length and oracle name it takes from the table.
template <Algorithm A, typename ContextType, auto StartFunction, auto AddFunction,
          auto FinishFunction, auto CompressFunction>
struct WordBlockEngine {
  using Context = ContextType;
  using Word = std::remove_cvref_t<decltype(Context::Hash[0])>;
  static constexpr std::uint32_t kDigestLength = InfoOf(A).Length.Default;
  static std::string OpensslName() { return std::string(InfoOf(A).Tag); }
  static void Start(Context& ctx) { StartFunction(ctx); }
  static void Add(const Bytes& data, Context& ctx) {
    AddFunction(data.data(), static_cast<std::uint32_t>(data.size()), ctx);
  }
  // SHA-1 has one length; the SHA-2 families are told theirs.
  static void Finish(std::uint8_t* out, Context& ctx) {
    if constexpr (std::is_invocable_v<decltype(FinishFunction), std::uint8_t*, Context&>) {
      FinishFunction(out, ctx);
    } else {
      FinishFunction(out, ctx, kDigestLength);
    }
  }
  static void Compress(Context& ctx) { CompressFunction(ctx.Hash, ctx.Buffer); }
};

using Sha1Engine = WordBlockEngine<Algorithm::Sha1, Sha1Context, Sha1Start, Sha1Add, Sha1Finish,
                                   Sha1CompressWords>;
template <Algorithm A, void (*Start)(Sha256Context&)>
using Sha256Engine =
    WordBlockEngine<A, Sha256Context, Start, Sha256Add, Sha256Finish, Sha256CompressWords>;
template <Algorithm A, void (*Start)(Sha512Context&)>
using Sha512Engine =
    WordBlockEngine<A, Sha512Context, Start, Sha512Add, Sha512Finish, Sha512CompressWords>;

template <typename Engine>
class WordBlockTest : public testing::Test {
 protected:
  using Context = typename Engine::Context;
  static constexpr std::size_t kWordBits = 8 * sizeof(typename Engine::Word);
  static constexpr std::size_t kBlockBytes = sizeof(Context::Buffer);

  // Finishes into an area larger than any digest and checks that the bytes
  // past this one's length keep their sentinel.
  static std::string FinishHex(Context& ctx) {
    constexpr std::uint8_t kSentinel = 0xEE;
    std::uint8_t out[80];
    std::memset(out, kSentinel, sizeof out);
    Engine::Finish(out, ctx);
    for (std::size_t k = Engine::kDigestLength; k < sizeof out; ++k) {
      EXPECT_EQ(out[k], kSentinel) << "wrote byte " << k;
    }
    return oracle::Hex(out, Engine::kDigestLength);
  }
};

using Engines = testing::Types<Sha1Engine, Sha256Engine<Algorithm::Sha224, Sha224Start>,
                               Sha256Engine<Algorithm::Sha256, Sha256Start>,
                               Sha512Engine<Algorithm::Sha384, Sha384Start>,
                               Sha512Engine<Algorithm::Sha512, Sha512Start>>;

struct EngineNames {
  template <typename Engine>
  static std::string GetName(int) {
    return Engine::OpensslName();
  }
};

TYPED_TEST_SUITE(WordBlockTest, Engines, EngineNames);

// Start leaves Buffer alone, so stale bytes must be overwritten or masked off
// by Finish for every count of bytes left in the last block; Start must set
// every word it owns; and Finish writes exactly the digest's length.
TYPED_TEST(WordBlockTest, GarbageInTheContextBeforeStartDoesNotChangeTheDigest) {
  std::mt19937_64 rng(2);
  const Bytes all = oracle::RandomBytes(rng, this->kBlockBytes);
  for (std::size_t length = 0; length <= all.size(); ++length) {
    const Bytes message(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    typename TestFixture::Context ctx;
    std::memset(&ctx, 0xFF, sizeof ctx);
    TypeParam::Start(ctx);
    TypeParam::Add(message, ctx);
    EXPECT_EQ(this->FinishHex(ctx), oracle::Hex(oracle::Digest(TypeParam::OpensslName(), message)))
        << "length " << length;
  }
}

// A block and "abc" added to a count just below a carry out of the low word:
// the count must carry, and Finish must compress "abc", the marker and the
// exact bit count, which the expected context gets by hand.
TYPED_TEST(WordBlockTest, ByteCountCarriesAndFinishWritesTheExactBitCount) {
  using Word = typename TypeParam::Word;
  constexpr Word kBlock = TestFixture::kBlockBytes;
  constexpr std::size_t kTopNibble = TestFixture::kWordBits - 4;
  const struct {
    Word low, high;          // count before the Add
    Word newLow, newHigh;    // count after adding a block and 3 bytes
    Word bitsHigh, bitsLow;  // the length words of the final block
  } cases[] = {
      {Word(0) - kBlock, 0, 3, 1, 0x8, 0x18},
      {Word(0) - kBlock, 7, 3, 8, 0x40, 0x18},
      // no carry; the top bits of the low word move up into the high length word
      {(Word(0xE) << kTopNibble) - kBlock, 0, (Word(0xE) << kTopNibble) + 3, 0, 0x7, 0x18},
  };
  Bytes message(kBlock, 'x');
  message.insert(message.end(), {'a', 'b', 'c'});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.high << ":" << c.low);
    typename TestFixture::Context ctx;
    TypeParam::Start(ctx);
    ctx.ByteCount[0] = c.low;
    ctx.ByteCount[1] = c.high;
    TypeParam::Add(message, ctx);
    EXPECT_EQ(ctx.ByteCount[0], c.newLow);
    EXPECT_EQ(ctx.ByteCount[1], c.newHigh);

    auto expected = ctx;
    std::memset(expected.Buffer, 0, sizeof expected.Buffer);
    expected.Buffer[0] = Word(0x61626380u) << (TestFixture::kWordBits - 32);  // "abc", marker
    expected.Buffer[14] = c.bitsHigh;
    expected.Buffer[15] = c.bitsLow;
    TypeParam::Compress(expected);

    std::uint8_t out[64];
    TypeParam::Finish(out, ctx);
    EXPECT_EQ(std::vector(std::begin(ctx.Hash), std::end(ctx.Hash)),
              std::vector(std::begin(expected.Hash), std::end(expected.Hash)));
  }
}

}  // namespace
