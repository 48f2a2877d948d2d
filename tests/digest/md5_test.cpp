// MD5 against the test suite of RFC 1321. What its context does with
// counts and at Finish is checked beside RIPEMD-160's
// (little_endian_context_test.cpp).

#include "digest/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engines.h"
#include "support/oracle.h"

namespace {

std::string Md5Hex(const oracle::Bytes& message) {
  return oracle::Hex(engines::OneShot(engines::Of(Algorithm::Md5), message));
}

TEST(Md5, RfcTestSuite) {
  struct Vector {
    const char* message;
    const char* digest;
  };
  const Vector vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector& vector : vectors) {
    EXPECT_EQ(Md5Hex(oracle::FromText(vector.message)), vector.digest)
        << "message \"" << vector.message << '"';
  }
}

TEST(Md5, OneMillionA) {
  EXPECT_EQ(Md5Hex(oracle::Bytes(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

}  // namespace
