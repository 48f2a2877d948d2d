// SHA3-224 ... SHA3-512, SHAKE128 and SHAKE256 against every byte-oriented
// vector of NIST's response files (ShortMsg, LongMsg and, for SHAKE,
// VariableOut) as Debian's python3-cryptography-vectors installs them, and
// against OpenSSL over random messages in random pieces and random output
// lengths, each on every choice of paths this processor offers.

#include "digest/sha3.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/oracle.h"
#include "support/path_sweep.h"
#include "support/rsp_vectors.h"

namespace {

using oracle::Bytes;

struct Sponge {
  Algorithm id;  // OpenSSL knows it by its tag
  void (*start)(Sha3Context&, std::uint32_t outputBytes);

  std::string_view Name() const { return InfoOf(id).Tag; }
  bool Extendable() const { return InfoOf(id).Length.Variable(); }
};

constexpr Sponge kSponges[] = {
    {Algorithm::Sha3_224, Sha3Start},     {Algorithm::Sha3_256, Sha3Start},
    {Algorithm::Sha3_384, Sha3Start},     {Algorithm::Sha3_512, Sha3Start},
    {Algorithm::Shake128, Shake128Start}, {Algorithm::Shake256, Shake256Start},
};

Bytes Digest(const Sponge& sponge, std::uint32_t outputBytes, const Bytes& message,
             const std::vector<std::size_t>& pieces) {
  Sha3Context ctx;
  sponge.start(ctx, outputBytes);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    Sha3Add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  Bytes out(outputBytes);
  Sha3Finish(ctx, out.data());
  return out;
}

Bytes Reference(const Sponge& sponge, std::uint32_t outputBytes, const Bytes& message) {
  return sponge.Extendable() ? oracle::Xof(sponge.Name(), message, outputBytes)
                             : oracle::Digest(sponge.Name(), message);
}

// text as a test name can hold it.
std::string TestName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

struct VectorFile {
  const char* path;  // below the hash vectors' folder
  Sponge sponge;
};

void PrintTo(const VectorFile& file, std::ostream* os) { *os << file.path; }

class NistVectors : public testing::TestWithParam<VectorFile> {};

// Each vector in one piece and in random ones; SHAKE's output length is the
// vector's. The files hold no message of a length that is not whole bytes.
TEST_P(NistVectors, EveryVectorOfTheFileMatches) {
  const Sponge& sponge = GetParam().sponge;
  const auto vectors = rsp_vectors::Read(rsp_vectors::HashVectorsFolder() + GetParam().path);
  path_sweep::ForEachChoice({sponge.id}, [&] {
    std::mt19937_64 rng(vectors.size());
    for (const rsp_vectors::Vector& vector : vectors) {
      ASSERT_TRUE(vector.wholeBytes) << "line " << vector.line;
      const auto outputBytes = static_cast<std::uint32_t>(vector.digest.size());
      if (!sponge.Extendable()) {
        ASSERT_EQ(outputBytes, InfoOf(sponge.id).Length.Default) << "line " << vector.line;
      }
      const std::string expected = oracle::Hex(vector.digest);
      const Bytes& message = vector.message;
      ASSERT_EQ(oracle::Hex(Digest(sponge, outputBytes, message, {message.size()})), expected)
          << "line " << vector.line;
      ASSERT_EQ(oracle::Hex(
                    Digest(sponge, outputBytes, message, oracle::RandomSplit(rng, message.size()))),
                expected)
          << "line " << vector.line << ", in pieces";
    }
  });
}

std::string FileName(const testing::TestParamInfo<VectorFile>& info) {
  return TestName(info.param.path);
}

INSTANTIATE_TEST_SUITE_P(Files, NistVectors,
                         testing::Values(VectorFile{"SHA3/SHA3_224ShortMsg.rsp", kSponges[0]},
                                         VectorFile{"SHA3/SHA3_224LongMsg.rsp", kSponges[0]},
                                         VectorFile{"SHA3/SHA3_256ShortMsg.rsp", kSponges[1]},
                                         VectorFile{"SHA3/SHA3_256LongMsg.rsp", kSponges[1]},
                                         VectorFile{"SHA3/SHA3_384ShortMsg.rsp", kSponges[2]},
                                         VectorFile{"SHA3/SHA3_384LongMsg.rsp", kSponges[2]},
                                         VectorFile{"SHA3/SHA3_512ShortMsg.rsp", kSponges[3]},
                                         VectorFile{"SHA3/SHA3_512LongMsg.rsp", kSponges[3]},
                                         VectorFile{"SHAKE/SHAKE128ShortMsg.rsp", kSponges[4]},
                                         VectorFile{"SHAKE/SHAKE128LongMsg.rsp", kSponges[4]},
                                         VectorFile{"SHAKE/SHAKE128VariableOut.rsp", kSponges[4]},
                                         VectorFile{"SHAKE/SHAKE256ShortMsg.rsp", kSponges[5]},
                                         VectorFile{"SHAKE/SHAKE256LongMsg.rsp", kSponges[5]},
                                         VectorFile{"SHAKE/SHAKE256VariableOut.rsp", kSponges[5]}),
                         FileName);

class Sha3Random : public testing::TestWithParam<Sponge> {};

void PrintTo(const Sponge& sponge, std::ostream* os) { *os << sponge.Name(); }

// Every length up to two blocks of the widest rate and beyond, then random
// ones; SHAKE's output lengths random, and around whole blocks of output.
TEST_P(Sha3Random, RandomMessagesAndOutputLengthsMatchOpenSsl) {
  const Sponge& sponge = GetParam();
  path_sweep::ForEachChoice({sponge.id}, [&] {
    std::mt19937_64 rng(std::hash<std::string_view>{}(sponge.Name()));
    for (int round = 0; round < 600; ++round) {
      const std::size_t length = round < 400 ? round : rng() % 6000;
      std::uint32_t outputBytes = InfoOf(sponge.id).Length.Default;
      if (sponge.Extendable()) {
        static constexpr std::uint32_t kAroundBlocks[] = {1,   135, 136, 137, 167,  168,
                                                          169, 336, 337, 504, 8192, 8193};
        outputBytes = rng() % 2 == 0 ? kAroundBlocks[rng() % std::size(kAroundBlocks)]
                                     : 1 + static_cast<std::uint32_t>(rng() % 700);
      }
      const Bytes message = oracle::RandomBytes(rng, length);
      const std::string expected = oracle::Hex(Reference(sponge, outputBytes, message));
      ASSERT_EQ(oracle::Hex(Digest(sponge, outputBytes, message, oracle::RandomSplit(rng, length))),
                expected)
          << "length " << length << ", output " << outputBytes;
    }
  });
}

// Start, Add and Finish again on a context that was used before.
TEST_P(Sha3Random, ARestartedContextForgetsItsPast) {
  const Sponge& sponge = GetParam();
  const std::uint32_t outputBytes = sponge.Extendable() ? 200 : InfoOf(sponge.id).Length.Default;
  std::mt19937_64 rng(7);
  const Bytes first = oracle::RandomBytes(rng, 1000);
  const Bytes second = oracle::RandomBytes(rng, 77);
  Sha3Context ctx;
  sponge.start(ctx, 17);
  Sha3Add(ctx, first.data(), static_cast<std::uint32_t>(first.size()));
  sponge.start(ctx, outputBytes);
  Sha3Add(ctx, second.data(), static_cast<std::uint32_t>(second.size()));
  Bytes out(outputBytes);
  Sha3Finish(ctx, out.data());
  EXPECT_EQ(oracle::Hex(out), oracle::Hex(Reference(sponge, outputBytes, second)));
}

std::string SpongeName(const testing::TestParamInfo<Sponge>& info) {
  return TestName(info.param.Name());
}

INSTANTIATE_TEST_SUITE_P(Sponges, Sha3Random, testing::ValuesIn(kSponges), SpongeName);

}  // namespace
