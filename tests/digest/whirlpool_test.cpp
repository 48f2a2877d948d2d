#include "digest/whirlpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/oracle.h"
#include "support/path_sweep.h"

namespace {

using oracle::Bytes;

// A bit string as WhirlpoolAdd takes it: its bits are the last `bits` bits of
// `bytes`, so a length that is not a multiple of 8 leaves high bits unused in
// the first byte.
struct BitPiece {
  Bytes bytes;
  std::uint32_t bits;
};

std::string DigestOfPieces(const std::vector<BitPiece>& pieces) {
  WhirlpoolContext ctx;
  WhirlpoolStart(ctx);
  for (const BitPiece& piece : pieces) WhirlpoolAdd(piece.bytes.data(), piece.bits, ctx);
  Bytes out(64);
  WhirlpoolFinish(ctx, out.data());
  return oracle::Hex(out);
}

std::string OracleDigest(const Bytes& message) {
  return oracle::Hex(oracle::Digest("WHIRLPOOL", message));
}

// Bits [first, first + count) of message, most significant bit of each byte
// first, moved into a fresh array whose unused high bits hold noise that an
// add must skip.
BitPiece CutBits(const Bytes& message, std::size_t first, std::uint32_t count,
                 std::mt19937_64& rng) {
  BitPiece piece{Bytes((count + 7) / 8, 0), count};
  if (count % 8 != 0) piece.bytes[0] = static_cast<std::uint8_t>(rng() << (count % 8));
  const std::size_t padding = piece.bytes.size() * 8 - count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t from = first + i;
    const std::size_t to = padding + i;
    const unsigned bit = (message[from / 8] >> (7 - from % 8)) & 1u;
    piece.bytes[to / 8] = static_cast<std::uint8_t>(piece.bytes[to / 8] | bit << (7 - to % 8));
  }
  return piece;
}

TEST(Whirlpool, PublishedVectorsOfTheStandard) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"",
       "19fa61d75522a4669b44e39c1d2e1726c530232130d407f89afee0964997f7a7"
       "3e83be698b288febcf88e3e03c4f0757ea8964e59b63d93708b138cc42a66eb3"},
      {"a",
       "8aca2602792aec6f11a67206531fb7d7f0dff59413145e6973c45001d0087b42"
       "d11bc645413aeff63a42391a39145a591a92200d560195e53b478584fdae231a"},
      {"abc",
       "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c"
       "7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5"},
      {"message digest",
       "378c84a4126e2dc6e56dcc7458377aac838d00032230f53ce1f5700c0ffb4d3b"
       "8421557659ef55c106b4b52ac5a4aaa692ed920052838f3362e86dbd37a8903e"},
      {"abcdefghijklmnopqrstuvwxyz",
       "f1d754662636ffe92c82ebb9212a484a8d38631ead4238f5442ee13b8054e41b"
       "08bf2a9251c30b6a0b8aae86177ab4a6f68f673e7207865d5d9819a3dba4eb3b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "dc37e008cf9ee69bf11f00ed9aba26901dd7c28cdec066cc6af42e40f82f3a1e"
       "08eba26629129d8fb7cb57211b9281a65517cc879d7b962142c65f5a7af01467"},
      {"1234567890123456789012345678901234567890"
       "1234567890123456789012345678901234567890",
       "466ef18babb0154d25b9d38a6414f5c08784372bccb204d6549c4afadb601429"
       "4d5bd8df2a6c44e538cd047b2681a51a2c60481e88c5a20b2c2a80cf3a9a083b"},
      {std::string(1000000, 'a'),
       "0c99005beb57eff50a7cf005560ddf5d29057fd86b20bfd62deca0f1ccea4af5"
       "1fc15490eddc47af32bb2b66c34ff9ad8c6008ad677f77126953b226e4ed8b01"},
  };
  path_sweep::ForEachChoice({Algorithm::Whirlpool}, [&] {
    for (const Case& c : cases) {
      const Bytes message = oracle::FromText(c.message);
      EXPECT_EQ(DigestOfPieces({{message, static_cast<std::uint32_t>(8 * message.size())}}),
                c.digest)
          << "message of " << c.message.size() << " bytes";
    }
  });
}

// The designers' vectors for strings of n zero bits. The unused high bits of
// the first byte are set, so taking them instead of the low ones shows.
TEST(Whirlpool, ZeroBitStringsOfOddLengthsGiveThePublishedDigests) {
  struct Case {
    std::uint32_t bits;
    const char* digest;
  };
  const Case cases[] = {
      {1,
       "e384d540e0bdfd28c8529177343b31183fb40c20f960b0bcdce0513a382f96a3"
       "832099ebb6aabdb71b0ea2e30177f698ea703de51f93cf3cfea6d3171b955383"},
      {2,
       "d5fc92ddbcdd452a90871ccbbce5e65dc1effd33665bf00b09659ca98f085b23"
       "1647a0034b4b3dc0c8bf589fc1153e9d98b9dc05b881e530e8ad9790aba57ed7"},
      {3,
       "0c9ebae407f8a2d7ae322aeecbbe43844b159fdda69573e474f067f76f60686e"
       "bb345fca544a9411e12aef7b609a107809b84ca214bb91a1e9dcd03cffb1ee60"},
      {4,
       "22793e0492650080c35fa95d827fb925d50fa66a06bc4e1006889a27aa63ba0d"
       "db27a9677b273670a229a8b7e4a6da88b38e8fb6c4e24a0e4742553e718cc8ad"},
      {5,
       "bb6f835caaec5b005fc0b2d6ec2e46efb582b3d078db1d68960de1a603c4f098"
       "a102c0df05454c9bfc1ce2a3edc29a3299efea625f0b4b2a836bb7d56951f297"},
      {6,
       "eb3be51c3b628588e198674acf24b9c166504f0ea19613c2b92bd240f4c9de7d"
       "9f57c09bf95a0f2ca51dd2b79ea5592ea73d4bc6b83611c51fadb0feb8777e81"},
      {7,
       "fca3e2f062017253c68abfc45c05ab761e15b7350ac2ae347ffffcc1e0aa09ed"
       "5aeaaa2d35bb2eb28a8d3710a52e92a62e11ecb4b2698af32ed35a31fd6c81e9"},
      {9,
       "5abbc45c92838362f6fb4b9b64da43b68d2be1706bedbbd053c1509b83a532ba"
       "b0e74f3cd9acb5daa56e25b290f8b444fa75aa501eea4a82adaaddb08024561a"},
      {15,
       "2b1c6766e33295004caff5d953d34aaf80144f3b506fa2e7f6577aa17d1e09c7"
       "a075c5c7474e4fb7f04b8be3f8d09c18cfb3748ef66250d0faffa52456a45ced"},
      // The 1 bit after the message ends up in byte 31: one final block.
      {255,
       "8432020a603dd464cba39312aadfcd85d5c1197f960d942f6867190d521e5089"
       "c0789b0c60361dafb0984cb287a1de7bd9e2240cce1a592caf8753a23114e869"},
      // The 1 bit ends up in byte 32: a second block for the length.
      {257,
       "33a74ade72b92472447035930455dc111bcd4a2d3c61358695a0d868333025be"
       "2c54121354326083451057944114f99e9ae05fda919092a78f22c761354ad0fe"},
      // The 1 bit is the last bit of the block.
      {511,
       "b9d19de07acc38c241d11d8d6fca817c347875bca73f5f38ce4e0ff1d3f32d82"
       "69666fcd34bbbac2f24cc63256e6cf9f738a9672a9a8b613c625848cac4bbe84"},
      {513,
       "5f46cec362d7db53ee93768ac59e2891f16999241def2d38e696b9c6c470f0d9"
       "68c7c997cb6efd66497dbb3ecee0e502c0b915f8d0f47502d85135fd0c9f986d"},
  };
  for (const Case& c : cases) {
    BitPiece zeros{Bytes((c.bits + 7) / 8, 0), c.bits};
    zeros.bytes[0] = static_cast<std::uint8_t>(0xFFu << (c.bits % 8));
    EXPECT_EQ(DigestOfPieces({zeros}), c.digest) << c.bits << " bits";
  }
}

TEST(Whirlpool, AddsOfOddBitLengthsConcatenate) {
  // 101 then 10 0111 0101 is the 13 bits 1 0110 0111 0101; the high bits of
  // each first byte are noise.
  const std::string threeThenTen = DigestOfPieces({{{0xFD}, 3}, {{0xAE, 0x75}, 10}});
  EXPECT_EQ(threeThenTen, DigestOfPieces({{{0x36, 0x75}, 13}}));
  // The same 13 bits a bit at a time.
  std::vector<BitPiece> singleBits;
  for (unsigned bit : {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1}) {
    singleBits.push_back({{static_cast<std::uint8_t>(0xFE | bit)}, 1});
  }
  EXPECT_EQ(DigestOfPieces(singleBits), threeThenTen);
}

TEST(Whirlpool, WholeBytesInRandomBitPiecesMatchTheOracle) {
  std::mt19937_64 rng(0xB17);
  for (int round = 0; round < 200; ++round) {
    const Bytes message = oracle::RandomBytes(rng, rng() % 400);
    const std::size_t totalBits = 8 * message.size();
    std::vector<BitPiece> pieces;
    for (std::size_t done = 0; done < totalBits;) {
      // Short pieces shift every bit offset through; long ones cross blocks.
      const std::size_t wanted = (rng() % 4 == 0) ? rng() % 1200 : rng() % 20;
      const auto count = static_cast<std::uint32_t>(std::min(wanted, totalBits - done));
      pieces.push_back(CutBits(message, done, count, rng));
      done += count;
    }
    ASSERT_EQ(DigestOfPieces(pieces), OracleDigest(message)) << "round " << round;
  }
}

TEST(Whirlpool, SplitAtEveryBitWithEmptyAddsMatchesTheOracle) {
  std::mt19937_64 rng(0x5B17);
  const Bytes message = oracle::RandomBytes(rng, 67);  // the split point passes a block end
  const std::string expected = OracleDigest(message);
  const auto totalBits = static_cast<std::uint32_t>(8 * message.size());
  for (std::uint32_t split = 0; split <= totalBits; ++split) {
    const std::string digest = DigestOfPieces({{{}, 0},
                                               CutBits(message, 0, split, rng),
                                               {{}, 0},
                                               CutBits(message, split, totalBits - split, rng),
                                               {{}, 0}});
    ASSERT_EQ(digest, expected) << "split after bit " << split;
  }
}

// A context whose BitCount ends in the given hex digits, zeros above them.
WhirlpoolContext WithBitCount(const std::string& low) {
  WhirlpoolContext ctx;
  WhirlpoolStart(ctx);
  const std::string count = std::string(64 - low.size(), '0') + low;
  for (std::size_t i = 0; i < 32; ++i) {
    ctx.BitCount[i] = static_cast<std::uint8_t>(std::stoul(count.substr(2 * i, 2), nullptr, 16));
  }
  return ctx;
}

std::string BitCountHex(const std::string& low) { return std::string(64 - low.size(), '0') + low; }

TEST(Whirlpool, BitCountCarriesAcrossBytes) {
  struct Case {
    std::string before;  // the low end of BitCount in hex; the bytes above are zero
    std::uint32_t bits;
    std::string after;
  };
  const Case cases[] = {
      {"ffffffff", 8, "0100000007"},
      {"ff80", 0x180, "010100"},
      {std::string(62, 'f'), 1, "01" + std::string(62, '0')},
  };
  const Bytes data(0x180 / 8, 0x5A);
  for (const Case& c : cases) {
    WhirlpoolContext ctx = WithBitCount(c.before);
    WhirlpoolAdd(data.data(), c.bits, ctx);
    EXPECT_EQ(oracle::Hex(ctx.BitCount, 32), BitCountHex(c.after))
        << c.bits << " bits added to " << c.before;
  }
}

// Bytes that a joint compression took are counted as eight bits each, the
// bits past 2^32 included.
TEST(Whirlpool, CountedBytesAddEightBitsEach) {
  struct Case {
    std::string before;
    std::uint32_t bytes;
    std::string after;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"fffffff8", 1, "0100000000"},
      {"", 0xFFFFFFFFu, "07fffffff8"},
      {"ffffffffffffffff", 0x20000000u, "0100000000ffffffff"},
  };
  for (const Case& c : cases) {
    WhirlpoolContext ctx = WithBitCount(c.before);
    WhirlpoolCountBytes(ctx, c.bytes);
    EXPECT_EQ(oracle::Hex(ctx.BitCount, 32), BitCountHex(c.after))
        << c.bytes << " bytes counted after " << c.before;
  }
}

}  // namespace
