// A big file read in pieces on several cores: the same values as one read
// loop, the same steps, and every guarantee of the job kept when the file
// changes, a stop comes, a read fails or the bytes are still on the disk.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "job/file_hasher.h"
#include "job/parallel_read.h"
#include "job/piece_units.h"
#include "job/thread_start.h"
#include "job_fixture.h"

namespace {

using jobtest::ScriptedCachedRead;
using jobtest::ScriptedRead;
using testing::ElementsAre;

constexpr std::uint64_t kMiB = 1u << 20;
constexpr std::uint64_t kPiece = PieceSize;
constexpr std::uint64_t kChunk = ChunkSize;

// Every piece of the scratch files read as if the page cache held it, so
// that where the pieces end does not hang on what the system keeps.
class ParallelReadTest : public jobtest::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    ScriptedCachedRead::Next = &::pread;
  }
  OtherValues others;
};

// Every algorithm's values (jobtest::AllValues) with those of the
// algorithms not wanted blanked.
std::vector<std::string> OfWanted(std::vector<std::string> values, AlgorithmSet wanted) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (!wanted.Has(info.Id)) values[IndexOf(info.Id)].clear();
  }
  return values;
}

// PieceRead alone over a file, on a crew of its own.
struct PiecesOutcome {
  PieceRead::End End;
  std::vector<std::uint64_t> ChunksDone;
  HashResults Results;
  OtherValues Others;
};

PiecesOutcome ReadPieces(const std::string& path, AlgorithmSet wanted, ReadCrew& crew,
                         std::size_t bufferCount) {
  InputFile file;
  EXPECT_TRUE(file.Open(path));
  ChunkBuffer buffers[2];
  std::uint8_t* const data[] = {buffers[0].Data(), buffers[1].Data()};
  DigestEngines engines;
  engines.Start(wanted);
  PiecesOutcome outcome;
  outcome.End = PieceRead().Run(
      file, &ScriptedCachedRead::Read, engines, std::span(data, bufferCount), 0,
      [] { return false; }, [&](std::uint64_t done) { outcome.ChunksDone.push_back(done); }, crew);
  engines.Finish(outcome.Results, outcome.Others);
  outcome.Results.HashDone = true;
  return outcome;
}

// Whole pieces joined and fed in order give the values of the bytes they
// cover, whatever thread read each: sizes around piece and chunk ends and one
// that goes round the window of slots several times, on 1, 2, 3, 16 and 40
// cores (more threads than a window of one buffer has places for), with a
// window of one buffer or two; the CRC-32 alone (joined pieces, each read
// into its thread's own place) and all nine (the rest fed in order from the
// pieces' slots); the other algorithms that join pieces, and XXH3, fed in
// order beside them.
TEST_F(ParallelReadTest, WholePiecesGiveTheValuesOfTheBytesTheyCover) {
  const struct {
    std::uint64_t size;
    AlgorithmSet wanted;
  } cases[] = {
      {kPiece - 1, {Algorithm::Crc32}},
      {kPiece, {Algorithm::Crc32}},
      {kPiece + 1, {Algorithm::Crc32}},
      {kChunk - 1, {Algorithm::Crc32}},
      {kChunk + kPiece - 1, {Algorithm::Crc32}},
      {2 * kChunk, {Algorithm::Crc32}},
      {2 * kChunk + 1, {Algorithm::Crc32}},
      {7 * kChunk + 3 * kPiece + 17, {Algorithm::Crc32}},
      {kChunk + kPiece + 5, AlgorithmSet::Window()},
      {5 * kChunk + 1, {Algorithm::Sha1, Algorithm::Sha256}},
      {3 * kChunk + kPiece + 7, SplitAlgorithms()},
      {2 * kChunk + 3, {Algorithm::Xxh3, Algorithm::Crc32c, Algorithm::CksumCrc}},
  };
  for (const auto& c : cases) {
    const std::string path = WriteRandom("file", c.size);
    const std::uint64_t whole = c.size / kPiece * kPiece;
    const oracle::Bytes covered(message.begin(), message.begin() + static_cast<long>(whole));
    const std::vector<std::string> reference =
        OfWanted(jobtest::AllReferenceValues(covered), c.wanted);
    std::vector<std::uint64_t> chunkEnds;
    for (std::uint64_t end = kChunk; end <= whole; end += kChunk) chunkEnds.push_back(end);
    for (const int cores : {1, 2, 3, 16, 40}) {
      ReadCrew crew(cores);
      for (const std::size_t buffers : {1, 2}) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.wanted.Count() << " wanted, "
                                        << cores << " cores, " << buffers << " buffers");
        const PiecesOutcome outcome = ReadPieces(path, c.wanted, crew, buffers);
        EXPECT_EQ(outcome.End.BytesDone, whole);
        EXPECT_FALSE(outcome.End.Stopped);
        EXPECT_EQ(outcome.ChunksDone, chunkEnds);
        EXPECT_EQ(OfWanted(jobtest::AllValues(outcome.Results, outcome.Others), c.wanted),
                  reference);
      }
    }
  }
}

// Threads the system would not give leave the calling thread to read alone.
TEST_F(ParallelReadTest, NoThreadToStartMeansOneReader) {
  const std::string path = WriteRandom("file", 3 * kChunk);
  FailThreadStartsForTest(true);
  ReadCrew crew(8);
  FailThreadStartsForTest(false);
  const PiecesOutcome outcome = ReadPieces(path, {Algorithm::Crc32}, crew, 2);
  EXPECT_EQ(outcome.End.BytesDone, 3 * kChunk);
  EXPECT_EQ(outcome.Results.CrcValue, oracle::Crc32(message.data(), message.size()));
}

// The rule: only a file longer than a chunk, and only algorithms that cost
// less a byte in order than reading does.
TEST(ReadInPiecesPays, OnlyForBigFilesAndAlgorithmsFasterThanReading) {
  const struct {
    AlgorithmSet wanted;
    std::uint64_t size;
    bool pays;
  } cases[] = {
      {{Algorithm::Crc32}, kChunk + 1, true},
      {{Algorithm::Crc32}, 5ull << 30, true},
      {{Algorithm::Crc32}, kChunk, false},
      {{Algorithm::Sha256}, 1ull << 30, false},
      {{Algorithm::Crc32, Algorithm::Sha256}, 1ull << 30, false},
      {AlgorithmSet::Window(), 1ull << 30, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadInPiecesPays(c.wanted, c.size), c.pays) << c.wanted.Count() << ", " << c.size;
}

// The whole job for the CRC-32 alone, which the rule reads in pieces: the
// value of the whole file and the steps one read loop gives, the one read
// loop reading only what lies after the last whole piece.
TEST_F(ParallelReadTest, TheJobGivesTheOneLoopValueAndSteps) {
  const struct {
    std::uint64_t size;
    int reads;  // the one loop's, the last one short, possibly empty
  } cases[] = {{kChunk + 1, 2}, {2 * kChunk, 3}, {10 * kMiB + 5, 3}, {9 * kChunk + kPiece - 1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ScriptedRead::Reset();
    const std::string path = WriteRandom("file", c.size);
    FileHasher hasher(&ScriptedRead::Read, &ScriptedCachedRead::Read);
    steps.Log.clear();
    const TaskOutcome outcome = hasher.Hash(
        {path, false, NameSource::Elsewhere, {Algorithm::Crc32}, {}}, results, others, &steps);
    steps.End(outcome);
    EXPECT_EQ(steps.Log, jobtest::HashedLog(c.size, c.reads));
    EXPECT_EQ(results.CrcValue, oracle::Crc32(message.data(), message.size()));
    EXPECT_EQ(ScriptedRead::BytesRead, c.size % kPiece);
  }
}

class ParallelJobTest : public ParallelReadTest {
 protected:
  // Hashes path for the CRC-32 alone, with the scripted reads.
  TaskOutcome HashCrc(const std::string& path) {
    FileHasher hasher(&ScriptedRead::Read, &ScriptedCachedRead::Read);
    hasher.StopAsked = [this] { return stop.load(); };
    const TaskOutcome outcome = hasher.Hash(
        {path, false, NameSource::Elsewhere, {Algorithm::Crc32}, {}}, results, others, &steps);
    steps.End(outcome);
    return outcome;
  }
  // Runs change(path) once, at the first read of a piece, whatever thread
  // makes it; no piece is read before it is done.
  void ChangeAtTheFirstPiece(std::function<void(const std::string&)> change) {
    pendingChange = std::move(change);
    ScriptedCachedRead::Next = [this](int fd, void* buffer, std::size_t count, off_t offset) {
      {
        std::lock_guard lock(changing);
        if (pendingChange) std::exchange(pendingChange, nullptr)(results.FileName);
      }
      return ::pread(fd, buffer, count, offset);
    };
  }

  std::atomic<bool> stop{false};
  OtherValues others;
  std::mutex changing;
  std::function<void(const std::string&)> pendingChange;
};

// A file cut short while its pieces are read gives the values of what was
// read up to its new end, marked changed, never a value of bytes it no
// longer has; one that grows is read as far as the reads reach.
TEST_F(ParallelJobTest, AFileCutOrGrownWhileReadIsMarkedChanged) {
  results.FileName = WriteRandom("file", 24 * kMiB);
  ChangeAtTheFirstPiece(
      [](const std::string& path) { std::filesystem::resize_file(path, 6 * kMiB + 100); });
  EXPECT_EQ(HashCrc(results.FileName).What, TaskOutcome::Kind::ChangedWhileRead);
  EXPECT_EQ(results.CrcValue, oracle::Crc32(message.data(), 6 * kMiB + 100));
  EXPECT_EQ(steps.Log.back(), "changed while read");

  std::mt19937_64 rng(3);
  const oracle::Bytes tail = oracle::RandomBytes(rng, 5 * kMiB);
  results.FileName = WriteRandom("growing", 10 * kMiB);
  message.insert(message.end(), tail.begin(), tail.end());
  ChangeAtTheFirstPiece([&](const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    std::fwrite(tail.data(), 1, tail.size(), file);
    std::fclose(file);
  });
  EXPECT_EQ(HashCrc(results.FileName).What, TaskOutcome::Kind::ChangedWhileRead);
  EXPECT_EQ(results.CrcValue, oracle::Crc32(message.data(), message.size()));
}

// A stop before the first read reads nothing; one after a chunk ends the
// file's pieces there, with no value.
TEST_F(ParallelJobTest, AStopLandsBeforeTheNextPiece) {
  results.FileName = WriteRandom("file", 40 * kMiB);
  stop = true;
  EXPECT_EQ(HashCrc(results.FileName).What, TaskOutcome::Kind::Stopped);
  EXPECT_EQ(ScriptedCachedRead::Calls, 0);
  EXPECT_EQ(ScriptedRead::Calls, 0);

  stop = false;
  steps.Log.clear();
  steps.OnStep = [this](const std::string& step) {
    if (step.starts_with("advance")) stop = true;
  };
  EXPECT_EQ(HashCrc(results.FileName).What, TaskOutcome::Kind::Stopped);
  EXPECT_THAT(steps.Log, ElementsAre("begin 41943040", "advance 4194304", "stopped"));
  EXPECT_EQ(ScriptedRead::Calls, 0);
  // The crew reads a window ahead at most.
  EXPECT_LE(ScriptedCachedRead::Calls, static_cast<int>((4 * kMiB + 3 * kChunk) / kPiece));
}

// A piece that does not come whole from the page cache leaves a chunk to the
// one read loop, which reads it in order and tells a failure as it always
// did, and the pieces go on after it: a hole in what the page cache holds, a
// file system without reads of cached bytes alone, a failing disk.
TEST_F(ParallelJobTest, APieceNotReadWholeLeavesAChunkToTheOneLoop) {
  const std::uint64_t size = 3 * kChunk + 77;
  const struct {
    const char* what;
    int error;
    std::uint64_t from, to;  // the offsets whose cached reads fail
    bool diskFails;          // the one loop's reads fail too
    TaskOutcome outcome;
    std::uint64_t readInOrder;
  } cases[] = {
      {"a hole in the cache", EAGAIN, 9 * kPiece, 10 * kPiece, false,
       TaskOutcome(TaskOutcome::Kind::Hashed), kChunk + 77},
      {"not supported", EOPNOTSUPP, 0, size, false, TaskOutcome(TaskOutcome::Kind::Hashed), size},
      {"failing", EIO, 9 * kPiece, 10 * kPiece, true,
       TaskOutcome::FailedWith({FailedAt::Read, FailureCause::System, EIO}), 0},
  };
  results.FileName = WriteRandom("file", size);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRead::Reset();
    ScriptedCachedRead::Next = [&](int fd, void* buffer, std::size_t count, off_t offset) {
      const auto at = static_cast<std::uint64_t>(offset);
      if (at >= c.from && at < c.to) {
        errno = c.error;
        return ssize_t{-1};
      }
      return ::pread(fd, buffer, count, offset);
    };
    ScriptedRead::Next = [&](int fd, void* buffer, std::size_t count) {
      if (c.diskFails) {
        errno = EIO;
        return ssize_t{-1};
      }
      return ::read(fd, buffer, count);
    };
    EXPECT_EQ(HashCrc(results.FileName), c.outcome);
    EXPECT_EQ(ScriptedRead::BytesRead, c.readInOrder);
    if (c.outcome.HasValues()) {
      EXPECT_EQ(results.CrcValue, oracle::Crc32(message.data(), message.size()));
    }
  }
}

// What the page cache lacks is read by the one read loop, in order, as a
// disk wants it, with the system's own cached reads: a file dropped from the
// cache whole (its start at least, whatever the cache holds by the time its
// later pieces are tried), and one that lacks a chunk in its middle (that
// chunk alone, and the tail after the last whole piece).
TEST_F(ParallelJobTest, WhatThePageCacheLacksIsReadInOrder) {
  const std::uint64_t size = 5 * kChunk + 77;
  const struct {
    const char* what;
    std::uint64_t dropFrom, dropLength;  // 0: to the end
    std::uint64_t leastInOrder, mostInOrder;
  } cases[] = {
      {"all of it", 0, 0, kChunk, size},
      {"a chunk in the middle", 2 * kChunk, kChunk, kChunk + 77, kChunk + 77},
  };
  ScriptedCachedRead::Next = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRead::Reset();
    results.FileName = WriteRandom("cold", size);
    const int fd = ::open(results.FileName.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::fdatasync(fd);
    ::posix_fadvise(fd, static_cast<off_t>(c.dropFrom), static_cast<off_t>(c.dropLength),
                    POSIX_FADV_DONTNEED);
    std::uint8_t byte = 0;
    const bool dropped = ReadCached(fd, &byte, 1, static_cast<off_t>(c.dropFrom)) < 0;
    ::close(fd);
    if (!dropped) GTEST_SKIP() << "this file system keeps the file in memory";
    EXPECT_EQ(HashCrc(results.FileName).What, TaskOutcome::Kind::Hashed);
    EXPECT_EQ(results.CrcValue, oracle::Crc32(message.data(), message.size()));
    EXPECT_GE(ScriptedRead::BytesRead, c.leastInOrder);
    EXPECT_LE(ScriptedRead::BytesRead, c.mostInOrder);
  }
}

}  // namespace
