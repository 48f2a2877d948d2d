// SHA-1 and SHA-2 against the examples of FIPS 180-2 and, for SHA-224, of its
// change notice.

#include <gtest/gtest.h>

#include <string>

#include "support/engines.h"
#include "support/oracle.h"
#include "support/path_sweep.h"

namespace {

// Checks one-shot digests of five SHA engines against fixed expected values. Each table row names
// an engine, a message and its digest in hex; the loop turns the text into bytes and hashes it
// inside path_sweep::ForEachChoice, so that the same row holds under whichever choice the sweep
// has set. Every engine gets four messages: empty, "abc", one whose padding spills into a second
// block, and a million letters.
TEST(ShaFamily, PublishedVectors) {
  // 56 bytes: with the 0x80 byte and the 8-byte length that makes 65, one more than a 64-byte
  // block holds, so padding needs a second block.
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  // The same edge for the 128-byte blocks of SHA-384 and SHA-512: 112 + 1 + 16 = 129 bytes.
  const std::string twoLongBlocks =
      "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmno"
      "pqrsmnopqrstnopqrstu";
  // Exactly 15625 blocks of 64 bytes, so padding fills a block of its own; with 128-byte blocks it
  // is 7812 blocks and 64 bytes left over.
  const std::string millionA(1000000, 'a');
  const struct {
    Algorithm engine;
    std::string message;
    // Lowercase hex, two digits per digest byte: 40 for SHA-1, up to 128 for SHA-512.
    const char* digest;
  } cases[] = {
      {Algorithm::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {Algorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {Algorithm::Sha1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {Algorithm::Sha1, millionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {Algorithm::Sha224, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
      {Algorithm::Sha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {Algorithm::Sha224, twoBlocks, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
      {Algorithm::Sha224, millionA, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
      {Algorithm::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {Algorithm::Sha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Algorithm::Sha256, twoBlocks,
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {Algorithm::Sha256, millionA,
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {Algorithm::Sha384, "",
       "38b060a751ac96384cd9327eb1b1e36a21fdb71114be0743"
       "4c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      {Algorithm::Sha384, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
       "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {Algorithm::Sha384, twoLongBlocks,
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d2"
       "2fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
      {Algorithm::Sha384, millionA,
       "9d0e1809716474cb086e834e310a4a1ced149e9c00f24852"
       "7972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
      {Algorithm::Sha512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
       "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {Algorithm::Sha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {Algorithm::Sha512, twoLongBlocks,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
       "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
      {Algorithm::Sha512, millionA,
       "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
       "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
  };
  for (const auto& c : cases) {
    // Gives the length rather than the text, which may run to a million characters.
    SCOPED_TRACE(testing::Message() << InfoOf(c.engine).Caption << ", length " << c.message.size());
    const oracle::Bytes message = oracle::FromText(c.message);
    path_sweep::ForEachChoice({c.engine}, [&] {
      // A non-fatal check, so a mismatch does not keep later rows from running.
      EXPECT_EQ(oracle::Hex(engines::OneShot(engines::Of(c.engine), message)), c.digest);
    });
  }
}

}  // namespace
