// BLAKE3 on every choice of kernels this processor offers: the published
// vectors of every mode with their extended output, b3sum over random
// lengths, modes and output lengths, the vector kernels against the portable
// ones, and inputs cut into runs of subtrees that are merged in order.
//
// blake3_test_vectors.json is test_vectors/test_vectors.json of the BLAKE3
// team's public repository (BLAKE3-team/BLAKE3), copied unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "digest/blake3.h"
#include "digest/kernels/blake3_compress.h"
#include "digest/paths/path_table.h"
#include "support/oracle.h"
#include "support/path_sweep.h"

namespace {

using oracle::Bytes;

Bytes Hash(const Blake3Mode& mode, const Bytes& message, std::size_t outputLength,
           const std::vector<std::size_t>& pieces) {
  Blake3Context ctx;
  Blake3Start(ctx, mode, static_cast<std::uint32_t>(outputLength));
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    Blake3Add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  Bytes out(outputLength);
  Blake3Finish(ctx, out.data());
  return out;
}

Bytes Hash(const Blake3Mode& mode, const Bytes& message, std::size_t outputLength) {
  return Hash(mode, message, outputLength, {message.size()});
}

Blake3Mode KeyedMode(std::string_view key) {
  std::uint8_t bytes[32];
  std::memcpy(bytes, key.data(), sizeof bytes);
  return Blake3KeyedMode(bytes);
}

// The vectors' input: the bytes 0 to 250, over and over.
Bytes Pattern(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
  return bytes;
}

struct VectorCase {
  std::size_t InputLength;
  std::string Hash, KeyedHash, DeriveKey;
};

struct Vectors {
  std::string Key, Context;
  std::vector<VectorCase> Cases;
};

// The string after "name": at or after from.
std::string StringField(const std::string& text, const std::string& name, std::size_t& from) {
  const std::string label = "\"" + name + "\": \"";
  const std::size_t start = text.find(label, from) + label.size();
  from = text.find('"', start);
  return text.substr(start, from - start);
}

const Vectors& PublishedVectors() {
  static const Vectors vectors = [] {
    std::ifstream file(BLAKE3_TEST_VECTORS);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    Vectors v;
    std::size_t at = 0;
    v.Key = StringField(text, "key", at);
    v.Context = StringField(text, "context_string", at);
    const std::string lengthLabel = "\"input_len\": ";
    for (std::size_t next; (next = text.find(lengthLabel, at)) != std::string::npos;) {
      at = next + lengthLabel.size();
      VectorCase c{std::stoul(text.substr(at)), {}, {}, {}};
      c.Hash = StringField(text, "hash", at);
      c.KeyedHash = StringField(text, "keyed_hash", at);
      c.DeriveKey = StringField(text, "derive_key", at);
      v.Cases.push_back(c);
    }
    return v;
  }();
  return vectors;
}

TEST(Blake3, PublishedVectorsOfEveryModeInWholeAndInPieces) {
  const Vectors& vectors = PublishedVectors();
  ASSERT_EQ(vectors.Cases.size(), 22u);
  ASSERT_EQ(vectors.Key.size(), 32u);
  const Blake3Mode derived = Blake3DeriveKeyMode(vectors.Context);
  std::mt19937_64 rng(0xB1A4E3u);
  path_sweep::ForEachChoice({Algorithm::Blake3}, [&] {
    for (const VectorCase& c : vectors.Cases) {
      const Bytes message = Pattern(c.InputLength);
      const std::pair<Blake3Mode, std::string> modes[] = {{Blake3HashMode(), c.Hash},
                                                          {KeyedMode(vectors.Key), c.KeyedHash},
                                                          {derived, c.DeriveKey}};
      for (const auto& [mode, expected] : modes) {
        SCOPED_TRACE("length " + std::to_string(c.InputLength) + ", flags " +
                     std::to_string(mode.Flags));
        EXPECT_EQ(oracle::Hex(Hash(mode, message, expected.size() / 2)), expected);
        EXPECT_EQ(oracle::Hex(Hash(mode, message, 32)), expected.substr(0, 64));
        EXPECT_EQ(oracle::Hex(Hash(mode, message, expected.size() / 2,
                                   oracle::RandomSplit(rng, message.size()))),
                  expected);
      }
    }
  });
}

// Lengths around every size where the tree changes shape, and random ones
// up to a few batches of chunks; each in the plain, keyed and derived modes
// and with an output length of its own.
TEST(Blake3, RandomLengthsModesAndOutputLengthsMatchB3sum) {
  std::mt19937_64 rng(0x3B5u);
  for (int round = 0; round < 100; ++round) {
    const std::size_t length = round < 30
                                   ? 1024 * (round / 3) + (round % 3) - 1 + (round < 3 ? 1 : 0)
                               : round < 60 ? rng() % 4096
                                            : rng() % (std::size_t{300} * 1024);
    const Bytes message = oracle::RandomBytes(rng, length);
    Bytes key(32);
    for (auto& b : key) b = static_cast<std::uint8_t>(rng());
    const std::string context = "veritond " + std::to_string(rng());
    const std::size_t outputLength = 1 + rng() % 700;
    struct Run {
      Blake3Mode Mode;
      std::size_t OutputLength;
      Bytes Expected;
    };
    const std::string keyText(key.begin(), key.end());
    const Run runs[] = {
        {Blake3HashMode(), 32, oracle::B3sum(message, {})},
        {KeyedMode(keyText), 32, oracle::B3sum(message, {"--keyed"}, keyText)},
        {Blake3DeriveKeyMode(context), 32, oracle::B3sum(message, {"--derive-key", context})},
        {Blake3HashMode(), outputLength,
         oracle::B3sum(message, {"-l", std::to_string(outputLength)})},
    };
    path_sweep::ForEachChoice({Algorithm::Blake3}, [&] {
      for (const Run& run : runs) {
        SCOPED_TRACE("length " + std::to_string(length) + ", flags " +
                     std::to_string(run.Mode.Flags) + ", output " +
                     std::to_string(run.OutputLength));
        ASSERT_EQ(run.Expected.size(), run.OutputLength);
        EXPECT_EQ(Hash(run.Mode, message, run.OutputLength), run.Expected);
        EXPECT_EQ(Hash(run.Mode, message, run.OutputLength, oracle::RandomSplit(rng, length)),
                  run.Expected);
      }
    });
  }
}

// Each vector kernel over counts that fill its lanes and leave every
// remainder to the narrower ones, at an odd address, with counters that
// carry into their high word inside a group; parents into a buffer of their
// own and in place.
TEST(Blake3, VectorKernelsMatchThePortableOnes) {
  std::mt19937_64 rng(0x1A9E5u);
  for (const path_sweep::Choice& choice : path_sweep::DistinctChoices({Algorithm::Blake3})) {
    SCOPED_TRACE(choice.Name);
    const Blake3Kernels& k = *ChoosePaths(choice.Features).KernelOf<Algorithm::Blake3>();
    for (std::size_t count = 1; count <= 70; ++count) {
      const Bytes placed = oracle::RandomBytes(rng, 3 + count * 1024);
      const std::uint8_t* chunks = placed.data() + 3;
      const std::uint32_t key[8] = {static_cast<std::uint32_t>(rng()), 2, 3, 4, 5, 6, 7, 8};
      const std::uint32_t flags = static_cast<std::uint32_t>(rng() % 2) << 4;
      const std::uint64_t counter = count % 2 == 0 ? (std::uint64_t{1} << 32) - 5 : count;
      std::vector<std::uint32_t[8]> expected(count), actual(count);
      Blake3ChunksPortable(key, flags, counter, chunks, count, expected.data());
      k.Chunks(key, flags, counter, chunks, count, actual.data());
      ASSERT_EQ(0, std::memcmp(expected.data(), actual.data(), count * 32)) << count << " chunks";

      std::vector<std::uint32_t[8]> children(2 * count);
      for (auto& cv : children) {
        for (auto& word : cv) word = static_cast<std::uint32_t>(rng());
      }
      Blake3ParentsPortable(key, flags, children.data(), count, expected.data());
      k.Parents(key, flags, children.data(), count, actual.data());
      ASSERT_EQ(0, std::memcmp(expected.data(), actual.data(), count * 32)) << count << " parents";
      k.Parents(key, flags, children.data(), count, children.data());
      ASSERT_EQ(0, std::memcmp(expected.data(), children.data(), count * 32))
          << count << " parents in place";
    }
  }
}

// A message cut at chunk boundaries: the first piece through Add (a whole
// number of chunks, none included), the others hashed apart as runs and
// merged in order, as the job hashes a big file's pieces on several threads;
// then a tail through Add, or none, so that a run ends the message (and may
// be all of it: its last subtree is then the root). Extended output, so that
// the root's counter is seen to count output blocks.
TEST(Blake3, RunsHashedApartAndMergedInOrderGiveTheWholeValue) {
  std::mt19937_64 rng(0x5B7EEu);
  const std::size_t chunkCounts[] = {1, 2, 3, 7, 64, 65, 128, 129, 300, 1000, 4100};
  for (std::size_t chunks : chunkCounts) {
    for (const std::size_t tail : {std::size_t{0}, 1 + rng() % 1024}) {
      const Bytes message = oracle::RandomBytes(rng, chunks * 1024 + tail);
      const Bytes expected = oracle::B3sum(message, {"-l", "100"});
      path_sweep::ForEachChoice({Algorithm::Blake3}, [&] {
        for (int cut = 0; cut < 4; ++cut) {
          Blake3Context ctx;
          Blake3Start(ctx, Blake3HashMode(), 100);
          std::size_t done = cut == 0 ? 0 : rng() % (chunks + 1);
          Blake3Add(ctx, message.data(), static_cast<std::uint32_t>(done * 1024));
          while (done < chunks) {
            const std::size_t piece = cut == 0 ? chunks : 1 + rng() % (chunks - done);
            Blake3Run run;
            Blake3HashRun(ctx.Mode, done, message.data() + done * 1024, piece, run);
            Blake3AddRun(ctx, run);
            done += piece;
          }
          Blake3Add(ctx, message.data() + chunks * 1024, static_cast<std::uint32_t>(tail));
          Bytes out(100);
          Blake3Finish(ctx, out.data());
          EXPECT_EQ(out, expected) << chunks << " chunks, tail " << tail << ", cut " << cut;
        }
      });
    }
  }
}

}  // namespace
