// BLAKE2b and BLAKE2s through their fronts, on every kernel this processor
// (as the environment leaves it) offers them: the published vectors, random
// messages fed in random pieces against OpenSSL (the full digest lengths)
// and Python's hashlib (every digest length), every two cuts of one message,
// and a BLAKE2s message whose byte counter carries into its high word.

#include "digest/blake2.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/blake2_kernels.h"
#include "support/hashlib_oracle.h"
#include "support/oracle.h"
#include "support/vector_file.h"

namespace {

using oracle::Bytes;
using Pieces = std::vector<std::size_t>;

struct Blake2bFront {
  using Variant = Blake2b;
  using Context = Blake2bContext;
  static constexpr std::uint32_t kMaxBytes = kBlake2bMaxDigestBytes;
  static constexpr const char* kOpenSsl = "BLAKE2B-512";
  static constexpr const char* kHashlib = "blake2b";
  static constexpr const char* kVectors = "blake2b.txt";
  // RFC 7693, appendix A.
  static constexpr const char* kAbc =
      "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
      "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923";
  static void Start(Context& ctx, std::uint32_t bytes) { Blake2bStart(ctx, bytes); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Blake2bAdd(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Blake2bFinish(ctx, out); }
};

struct Blake2sFront {
  using Variant = Blake2s;
  using Context = Blake2sContext;
  static constexpr std::uint32_t kMaxBytes = kBlake2sMaxDigestBytes;
  static constexpr const char* kOpenSsl = "BLAKE2S-256";
  static constexpr const char* kHashlib = "blake2s";
  static constexpr const char* kVectors = "blake2s.txt";
  // RFC 7693, appendix B.
  static constexpr const char* kAbc =
      "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982";
  static void Start(Context& ctx, std::uint32_t bytes) { Blake2sStart(ctx, bytes); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Blake2sAdd(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Blake2sFinish(ctx, out); }
};

template <typename Front>
Bytes Digest(const Bytes& message, const Pieces& pieces, std::uint32_t digestBytes) {
  typename Front::Context ctx;
  Front::Start(ctx, digestBytes);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    Front::Add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  // Finish writes the digest's bytes and nothing past them.
  Bytes out(digestBytes + 1, 0xA5);
  Front::Finish(ctx, out.data());
  EXPECT_EQ(out.back(), 0xA5) << "Finish wrote past " << digestBytes << " bytes";
  out.pop_back();
  return out;
}

template <typename Front>
Bytes OneShot(const Bytes& message, std::uint32_t digestBytes = Front::kMaxBytes) {
  return Digest<Front>(message, {message.size()}, digestBytes);
}

template <typename Front>
class Blake2Test : public testing::Test {};

using Fronts = testing::Types<Blake2bFront, Blake2sFront>;
class FrontNames {
 public:
  template <typename Front>
  static std::string GetName(int) {
    return Front::kHashlib;
  }
};
TYPED_TEST_SUITE(Blake2Test, Fronts, FrontNames);

// Every vector of python3-cryptography-vectors, and RFC 7693's example.
TYPED_TEST(Blake2Test, PublishedVectors) {
  using Front = TypeParam;
  const std::vector<oracle::KnownAnswer> answers =
      oracle::ReadKnownAnswers(std::string(BLAKE2_VECTORS_DIR "/") + Front::kVectors);
  blake2_kernels::ForEachChoice<typename Front::Variant>([&] {
    for (const oracle::KnownAnswer& answer : answers) {
      EXPECT_EQ(oracle::Hex(OneShot<Front>(answer.Message)), oracle::Hex(answer.Digest))
          << "length " << answer.Message.size();
    }
    EXPECT_EQ(oracle::Hex(OneShot<Front>(oracle::FromText("abc"))), Front::kAbc);
  });
}

TYPED_TEST(Blake2Test, RandomMessagesInRandomPiecesMatchOpenSsl) {
  using Front = TypeParam;
  blake2_kernels::ForEachChoice<typename Front::Variant>([&] {
    std::mt19937_64 rng(0xB1A4E2u);
    for (int round = 0; round < 400; ++round) {
      const std::size_t length = round < 300 ? round : rng() % 5000;
      const Bytes message = oracle::RandomBytes(rng, length);
      const std::string expected = oracle::Hex(oracle::Digest(Front::kOpenSsl, message));
      ASSERT_EQ(oracle::Hex(OneShot<Front>(message)), expected) << "length " << length;
      for (int split = 0; split < 3; ++split) {
        ASSERT_EQ(
            oracle::Hex(Digest<Front>(message, oracle::RandomSplit(rng, length), Front::kMaxBytes)),
            expected)
            << "length " << length << ", split " << split;
      }
    }
  });
}

// Each digest length over messages of every length up to three blocks and
// a few longer ones, some of them fed in random pieces.
TYPED_TEST(Blake2Test, EveryDigestLengthMatchesHashlib) {
  using Front = TypeParam;
  constexpr std::size_t block = kBlake2BlockBytes<typename Front::Variant>;
  std::mt19937_64 rng(0x5123u);
  std::vector<oracle::SizedMessage> batch;
  for (std::uint32_t bytes = 1; bytes <= Front::kMaxBytes; ++bytes) {
    for (std::size_t length = 0; length <= 3 * block; length += 1 + rng() % 23)
      batch.push_back({bytes, oracle::RandomBytes(rng, length)});
    batch.push_back({bytes, oracle::RandomBytes(rng, rng() % 20000)});
  }
  const std::vector<Bytes> expected = oracle::Hashlib(Front::kHashlib, batch);
  blake2_kernels::ForEachChoice<typename Front::Variant>([&] {
    std::mt19937_64 splits(7);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const oracle::SizedMessage& m = batch[i];
      const Pieces pieces =
          i % 2 == 0 ? Pieces{m.Message.size()} : oracle::RandomSplit(splits, m.Message.size());
      ASSERT_EQ(oracle::Hex(Digest<Front>(m.Message, pieces, m.DigestBytes)),
                oracle::Hex(expected[i]))
          << m.DigestBytes << " digest bytes, length " << m.Message.size();
    }
  });
}

// Every pair of cut points of one message of a little over two blocks, with
// empty pieces around and between them: each number of bytes waiting, a
// whole block among them, meets each length of the next Add.
TYPED_TEST(Blake2Test, EveryTwoCutsOfOneMessageWithEmptyAddsGiveTheOneShotDigest) {
  using Front = TypeParam;
  std::mt19937_64 rng(0x2C07u);
  const Bytes message =
      oracle::RandomBytes(rng, 2 * kBlake2BlockBytes<typename Front::Variant> + 9);
  const std::string expected = oracle::Hex(oracle::Digest(Front::kOpenSsl, message));
  blake2_kernels::ForEachChoice<typename Front::Variant>([&] {
    for (std::size_t first = 0; first <= message.size(); ++first) {
      for (std::size_t second = first; second <= message.size(); ++second) {
        const Pieces pieces = {0, first, 0, second - first, 0, message.size() - second};
        ASSERT_EQ(oracle::Hex(Digest<Front>(message, pieces, Front::kMaxBytes)), expected)
            << "cuts at " << first << " and " << second;
      }
    }
  });
}

// BLAKE2s counts bytes in two 32-bit words: past 4 GiB the count carries.
// 2^32 + 1 zero bytes end one block exactly at the carry and put the last
// byte past it. The value is Python's hashlib.blake2s of those bytes.
TEST(Blake2sCounter, CarriesPastFourGibibytes) {
  const Bytes zeros(std::size_t{1} << 20, 0);
  Blake2sContext ctx;
  Blake2sStart(ctx, kBlake2sMaxDigestBytes);
  for (int i = 0; i < 4096; ++i)
    Blake2sAdd(ctx, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
  Blake2sAdd(ctx, zeros.data(), 1);
  std::uint8_t digest[kBlake2sMaxDigestBytes];
  Blake2sFinish(ctx, digest);
  EXPECT_EQ(oracle::Hex(digest, sizeof digest),
            "bad88cce259c1bfc72612bd1968d14a9fe7766e36e1fcafc0aed77e08b8cc9e0");
}

}  // namespace
