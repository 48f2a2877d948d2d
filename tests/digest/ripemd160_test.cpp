// RIPEMD-160 against its designers' test vectors, and the context-level
// behaviour that the oracle comparison over random messages cannot see.

#include "digest/ripemd160.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engines.h"
#include "support/little_endian_padding.h"
#include "support/oracle.h"

namespace {

std::string Ripemd160Hex(const oracle::Bytes& message) {
  return oracle::Hex(engines::OneShot(engines::Of(Algorithm::Ripemd160), message));
}

TEST(Ripemd160, DesignersTestVectors) {
  struct Vector {
    std::string message;
    const char* digest;
  };
  std::string eightTimes;
  for (int i = 0; i < 8; ++i) eightTimes += "1234567890";
  const Vector vectors[] = {
      {"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
      {"a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
      {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
      {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
      {"abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "b0e20b6e3116640286ed3a87a5713079b21f5189"},
      {eightTimes, "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
  };
  for (const Vector& vector : vectors) {
    EXPECT_EQ(Ripemd160Hex(oracle::FromText(vector.message)), vector.digest)
        << "message \"" << vector.message << '"';
  }
}

TEST(Ripemd160, OneMillionA) {
  EXPECT_EQ(Ripemd160Hex(oracle::Bytes(1000000, 'a')), "52783243c1697bdbe16d37f97f68f08325dc1528");
}

TEST(Ripemd160, FinishWithoutDigestAreaLeavesTheFinalStateInPlace) {
  Ripemd160Context ctx;
  Ripemd160Start(ctx);
  Ripemd160Add(ctx, "abc", 3);
  Ripemd160Finish(nullptr, ctx);
  EXPECT_EQ(padding::LittleEndianDigestHex(ctx.Hash, 5),
            "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc");
  EXPECT_EQ(ctx.BitCount, 512u);  // "abc", padding and length field: one block
}

}  // namespace
