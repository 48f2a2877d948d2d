// BLAKE2b and BLAKE2s through their fronts, on every path this processor
// (as the environment leaves it) offers them: the published vectors, every
// digest length against Python's hashlib, and a BLAKE2s message whose byte
// counter carries into its high word. Their full lengths against OpenSSL
// over random messages and splits are the differential test's.

#include "digest/blake2.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "support/hashlib_oracle.h"
#include "support/oracle.h"
#include "support/path_sweep.h"
#include "support/vector_file.h"

namespace {

using oracle::Bytes;
using Pieces = std::vector<std::size_t>;

// A front as the tests drive it, with what the oracles call it.
template <Algorithm A, typename V, typename C, void (*StartFront)(C&, std::uint32_t),
          void (*AddFront)(C&, const void*, std::uint32_t), void (*FinishFront)(C&, std::uint8_t*)>
struct Front {
  using Variant = V;
  using Context = C;
  static constexpr Algorithm kAlgorithm = A;
  static void Start(Context& ctx, std::uint32_t bytes) { StartFront(ctx, bytes); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    AddFront(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { FinishFront(ctx, out); }
};

struct Blake2bFront
    : Front<Algorithm::Blake2b, Blake2b, Blake2bContext, Blake2bStart, Blake2bAdd, Blake2bFinish> {
  static constexpr const char* kHashlib = "blake2b";
  static constexpr const char* kVectors = "blake2b.txt";
  // RFC 7693, appendix A.
  static constexpr const char* kAbc =
      "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
      "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923";
};

struct Blake2sFront
    : Front<Algorithm::Blake2s, Blake2s, Blake2sContext, Blake2sStart, Blake2sAdd, Blake2sFinish> {
  static constexpr const char* kHashlib = "blake2s";
  static constexpr const char* kVectors = "blake2s.txt";
  // RFC 7693, appendix B.
  static constexpr const char* kAbc =
      "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982";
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
  const std::uint32_t bytes = InfoOf(Front::kAlgorithm).Length.Default;
  const std::vector<oracle::KnownAnswer> answers =
      oracle::ReadKnownAnswers(std::string(BLAKE2_VECTORS_DIR "/") + Front::kVectors);
  path_sweep::ForEachChoice({Front::kAlgorithm}, [&] {
    for (const oracle::KnownAnswer& answer : answers) {
      EXPECT_EQ(oracle::Hex(Digest<Front>(answer.Message, {answer.Message.size()}, bytes)),
                oracle::Hex(answer.Digest))
          << "length " << answer.Message.size();
    }
    EXPECT_EQ(oracle::Hex(Digest<Front>(oracle::FromText("abc"), {3}, bytes)), Front::kAbc);
  });
}

// Each digest length the table allows over messages of every length up to
// three blocks and a few longer ones, half of them fed in random pieces.
TYPED_TEST(Blake2Test, EveryDigestLengthMatchesHashlib) {
  using Front = TypeParam;
  constexpr std::size_t block = kBlake2BlockBytes<typename Front::Variant>;
  const ValueLength lengths = InfoOf(Front::kAlgorithm).Length;
  std::mt19937_64 rng(0x5123u);
  std::vector<oracle::SizedMessage> batch;
  for (std::uint32_t bytes = lengths.Least; bytes <= lengths.Most; ++bytes) {
    for (std::size_t length = 0; length <= 3 * block; length += 1 + rng() % 23)
      batch.push_back({bytes, oracle::RandomBytes(rng, length)});
    batch.push_back({bytes, oracle::RandomBytes(rng, rng() % 20000)});
  }
  const std::vector<Bytes> expected = oracle::Hashlib(Front::kHashlib, batch);
  path_sweep::ForEachChoice({Front::kAlgorithm}, [&] {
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

// BLAKE2s counts bytes in two 32-bit words: past 4 GiB the count carries.
// 2^32 + 1 zero bytes end one block exactly at the carry and put the last
// byte past it. The value is Python's hashlib.blake2s of those bytes.
TEST(Blake2sCounter, CarriesPastFourGibibytes) {
  const Bytes zeros(std::size_t{1} << 20, 0);
  Blake2sContext ctx;
  Blake2sStart(ctx, InfoOf(Algorithm::Blake2s).Length.Default);
  for (int i = 0; i < 4096; ++i)
    Blake2sAdd(ctx, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
  Blake2sAdd(ctx, zeros.data(), 1);
  std::uint8_t digest[32];
  Blake2sFinish(ctx, digest);
  EXPECT_EQ(oracle::Hex(digest, sizeof digest),
            "bad88cce259c1bfc72612bd1968d14a9fe7766e36e1fcafc0aed77e08b8cc9e0");
}

}  // namespace
