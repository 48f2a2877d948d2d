// BLAKE3 of a big file whose pieces are read and hashed apart on several
// cores, each a complete subtree, and joined in order: b3sum's value in
// every mode and output length, whatever thread hashed which piece, with
// the bytes after the last whole piece fed in order; a file cut short while
// its pieces are read is told as changed.

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "job/file_hasher.h"
#include "job/parallel_read.h"
#include "job/piece_units.h"
#include "job_fixture.h"

namespace {

using jobtest::ScriptedCachedRead;

constexpr std::uint64_t kPiece = PieceSize;
constexpr std::uint64_t kChunk = ChunkSize;

class Blake3PiecesTest : public jobtest::JobTest {
 protected:
  // Every piece read as if the page cache held it.
  void SetUp() override {
    JobTest::SetUp();
    ScriptedCachedRead::Next = &::pread;
  }

  // The file's pieces through PieceRead on crew, the rest fed in order.
  oracle::Bytes Hash(const std::string& path, const EngineSettings& settings, ReadCrew& crew) {
    InputFile file;
    EXPECT_TRUE(file.Open(path));
    ChunkBuffer buffers[2];
    std::uint8_t* const data[] = {buffers[0].Data(), buffers[1].Data()};
    DigestEngines engines;
    engines.Start({Algorithm::Blake3}, settings);
    const PieceRead::End end = PieceRead().Run(
        file, &ScriptedCachedRead::Read, engines, data, 0, [] { return false; },
        [](std::uint64_t) {}, crew);
    EXPECT_EQ(end.BytesDone, file.Size() / kPiece * kPiece);
    const oracle::Bytes rest(message.begin() + static_cast<long>(end.BytesDone), message.end());
    engines.Add(rest.data(), static_cast<std::uint32_t>(rest.size()));
    HashResults rows;
    OtherValues others;
    engines.Finish(rows, others);
    const auto value = others.Of(Algorithm::Blake3);
    return {value.begin(), value.end()};
  }
};

// Sizes that end on a piece (the last piece then holds the root's children)
// or past one, and one that goes round the window of slots; the plain hash,
// and the keyed hash with a longer output, on 1, 2, 3 and 16 cores.
TEST_F(Blake3PiecesTest, PiecesJoinedInOrderGiveB3sumsValue) {
  const std::string key = "whats the Elvish word for friend";
  std::uint8_t keyBytes[32];
  std::copy(key.begin(), key.end(), keyBytes);
  EngineSettings keyed;
  keyed.SetBlake3(Blake3KeyedMode(keyBytes));
  keyed.SetOutputBytes(Algorithm::Blake3, 100);
  const std::uint64_t sizes[] = {2 * kChunk, 2 * kChunk + 1, kChunk + kPiece - 1,
                                 9 * kChunk + 3 * kPiece + 17};
  for (const std::uint64_t size : sizes) {
    const std::string path = WriteRandom("file", size);
    const oracle::Bytes plain = oracle::B3sum(message, {});
    const oracle::Bytes keyedValue = oracle::B3sum(message, {"--keyed", "-l", "100"}, key);
    for (const int cores : {1, 2, 3, 16}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, " << cores << " cores");
      ReadCrew crew(cores);
      EXPECT_EQ(Hash(path, {}, crew), plain);
      EXPECT_EQ(Hash(path, keyed, crew), keyedValue);
    }
  }
}

// The whole job: the file cut short at the first piece read is changed.
TEST_F(Blake3PiecesTest, AFileCutWhileItsPiecesAreReadIsChanged) {
  results.FileName = WriteRandom("file", 24u << 20);
  std::once_flag cut;
  ScriptedCachedRead::Next = [&](int fd, void* buffer, std::size_t count, off_t offset) {
    std::call_once(cut, [&] { std::filesystem::resize_file(results.FileName, 6u << 20); });
    return ::pread(fd, buffer, count, offset);
  };
  FileHasher hasher(&jobtest::ScriptedRead::Read, &ScriptedCachedRead::Read);
  OtherValues others;
  const TaskOutcome outcome = hasher.Hash(
      {results.FileName, false, NameSource::Elsewhere, {Algorithm::Blake3}, {}}, results, others);
  EXPECT_EQ(outcome.What, TaskOutcome::Kind::ChangedWhileRead);
}

}  // namespace
