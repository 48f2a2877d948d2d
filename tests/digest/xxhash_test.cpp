// XXH32, XXH64, XXH3-64 and XXH3-128 against libxxhash: every length up to
// 300 (XXH3's short, medium and long forms and the 240-byte edge between
// them), the lengths around the stripes and blocks of the long loop, and
// the same messages fed in random pieces with empty ones between.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/byte_order.h"
#include "digest/xxhash.h"
#include "support/oracle.h"

namespace {

using oracle::Bytes;
using Pieces = std::vector<std::size_t>;

template <typename Context, typename Start, typename Add, typename Finish>
Bytes Run(const Bytes& message, const Pieces& pieces, Start start, Add add, Finish finish) {
  Context ctx;
  start(ctx);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  return finish(ctx);
}

template <typename Word>
Bytes BigEndian(Word value) {
  Bytes out(sizeof value);
  byte_order::StoreBig(out.data(), &value, 1);
  return out;
}

struct Variant {
  std::string name;
  std::function<Bytes(const Bytes&, const Pieces&)> ours;
  Bytes (*oracle)(const Bytes&);
};

void PrintTo(const Variant& variant, std::ostream* os) { *os << variant.name; }

const std::vector<Variant>& Variants() {
  static const std::vector<Variant> variants = {
      {"XXH32",
       [](const Bytes& m, const Pieces& p) {
         return Run<Xxh32Context>(m, p, Xxh32Start, Xxh32Add,
                                  [](const Xxh32Context& c) { return BigEndian(Xxh32Finish(c)); });
       },
       oracle::Xxh32},
      {"XXH64",
       [](const Bytes& m, const Pieces& p) {
         return Run<Xxh64Context>(m, p, Xxh64Start, Xxh64Add,
                                  [](const Xxh64Context& c) { return BigEndian(Xxh64Finish(c)); });
       },
       oracle::Xxh64},
      {"XXH3",
       [](const Bytes& m, const Pieces& p) {
         return Run<Xxh3Context>(m, p, Xxh3Start, Xxh3Add,
                                 [](const Xxh3Context& c) { return BigEndian(Xxh3Finish64(c)); });
       },
       oracle::Xxh3},
      {"XXH128",
       [](const Bytes& m, const Pieces& p) {
         return Run<Xxh3Context>(m, p, Xxh3Start, Xxh3Add, [](const Xxh3Context& c) {
           const Xxh128Value value = Xxh3Finish128(c);
           Bytes out = BigEndian(value.High);
           const Bytes low = BigEndian(value.Low);
           out.insert(out.end(), low.begin(), low.end());
           return out;
         });
       },
       oracle::Xxh128},
  };
  return variants;
}

class Xxhash : public testing::TestWithParam<Variant> {};

// The lengths where the long loop changes course: a stripe, the buffer of
// held bytes, a block (with its last stripe overlapping the one before) and
// several blocks.
std::vector<std::size_t> LongBoundaries() {
  std::vector<std::size_t> lengths;
  for (std::size_t edge : {320, 511, 512, 576, 1024, 1088, 2048, 3072, 4096, 16384, 65536}) {
    for (std::size_t near = edge - 2; near <= edge + 2; ++near) lengths.push_back(near);
  }
  return lengths;
}

TEST_P(Xxhash, EveryLengthUpTo300MatchesLibxxhash) {
  const Variant& variant = GetParam();
  std::mt19937_64 rng(0x3333u);
  for (std::size_t length = 0; length <= 300; ++length) {
    const Bytes message = oracle::RandomBytes(rng, length);
    const std::string expected = oracle::Hex(variant.oracle(message));
    ASSERT_EQ(oracle::Hex(variant.ours(message, {length})), expected) << "length " << length;
    ASSERT_EQ(oracle::Hex(variant.ours(message, oracle::RandomSplit(rng, length))), expected)
        << "length " << length << " in pieces";
  }
}

TEST_P(Xxhash, StripeAndBlockBoundariesMatchLibxxhash) {
  const Variant& variant = GetParam();
  std::mt19937_64 rng(0x4444u);
  for (std::size_t length : LongBoundaries()) {
    const Bytes message = oracle::RandomBytes(rng, length);
    const std::string expected = oracle::Hex(variant.oracle(message));
    EXPECT_EQ(oracle::Hex(variant.ours(message, {length})), expected) << "length " << length;
    for (int split = 0; split < 3; ++split) {
      EXPECT_EQ(oracle::Hex(variant.ours(message, oracle::RandomSplit(rng, length))), expected)
          << "length " << length << ", split " << split;
    }
  }
}

// Every cut of one message into two pieces with an empty one between: each
// fill of the held bytes meets each length of the next piece.
TEST_P(Xxhash, EveryCutOfOneLongMessageMatchesLibxxhash) {
  const Variant& variant = GetParam();
  std::mt19937_64 rng(0x5555u);
  const Bytes message = oracle::RandomBytes(rng, 1500);
  const std::string expected = oracle::Hex(variant.oracle(message));
  for (std::size_t cut = 0; cut <= message.size(); ++cut) {
    ASSERT_EQ(oracle::Hex(variant.ours(message, {cut, 0, message.size() - cut})), expected)
        << "cut at " << cut;
  }
}

std::string NameOf(const testing::TestParamInfo<Variant>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Variants, Xxhash, testing::ValuesIn(Variants()), NameOf);

}  // namespace
