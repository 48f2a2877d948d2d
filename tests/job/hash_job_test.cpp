// The job's steps, stops and failures, and the values it stores, on real
// files in a scratch folder.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "job_fixture.h"

namespace {

using jobtest::HashedLog;
using jobtest::ReferenceValues;
using jobtest::RunJob;
using jobtest::ScriptedRead;
using jobtest::Values;
using testing::ElementsAre;

constexpr std::uint64_t kMiB = 1u << 20;

using HashJobTest = jobtest::JobTest;

struct SizeCase {
  std::uint64_t size;
  int reads;  // the last one short, possibly empty
};

class JobSizeTest : public HashJobTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(JobSizeTest, ReadsEachChunkOnceAndStoresTheReferenceValues) {
  const SizeCase& c = GetParam();
  results.FileName = WriteRandom("file", c.size);
  RunJob(results, steps);

  EXPECT_EQ(steps.Log, HashedLog(c.size, c.reads));
  EXPECT_EQ(ScriptedRead::BytesRead, c.size) << "every byte is read exactly once";
  // A file shorter than a chunk takes one read: its short read ends it.
  EXPECT_EQ(ScriptedRead::Calls, c.reads);
  EXPECT_TRUE(results.HashDone);
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

INSTANTIATE_TEST_SUITE_P(Sizes, JobSizeTest,
                         testing::Values(SizeCase{0, 1}, SizeCase{1, 1}, SizeCase{ChunkSize - 1, 1},
                                         SizeCase{2 * std::uint64_t{ChunkSize}, 3},
                                         SizeCase{10 * kMiB, 3}));

TEST_F(HashJobTest, EmptyFileGivesTheEmptyDigestsAndCrcZero) {
  results.FileName = dir.Write("empty", {});
  RunJob(results, steps);
  EXPECT_EQ(results.CrcValue, 0u);
  EXPECT_EQ(Values(results), ReferenceValues({}));
}

TEST_F(HashJobTest, BeginTellsTheFull64BitSize) {
  results.FileName = dir.WriteSparse("five-gib", 5ull << 30);
  steps.OnStep = [](const std::string& step) {
    if (step == "begin 5368709120") KeepRunning = false;
  };
  RunJob(results, steps);
  EXPECT_THAT(steps.Log, ElementsAre("begin 5368709120", "stopped"));
  EXPECT_EQ(ScriptedRead::Calls, 0);
}

TEST_F(HashJobTest, StopInAMiddleChunkEndsBeforeTheNextRead) {
  results.FileName = WriteRandom("file", 10 * kMiB);
  steps.OnStep = [](const std::string& step) {
    if (step.starts_with("advance")) KeepRunning = false;
  };
  RunJob(results, steps);
  EXPECT_THAT(steps.Log, ElementsAre("begin 10485760", "advance 4194304", "stopped"));
  // The second chunk was read while the first was hashed; no third read.
  EXPECT_EQ(ScriptedRead::Calls, 2);
  EXPECT_FALSE(results.HashDone);

  // The next job runs to its end.
  steps = {};
  RunJob(results, steps);
  EXPECT_EQ(steps.Log, HashedLog(10 * kMiB, 3));
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

TEST_F(HashJobTest, StopDuringTheLastShortChunkStillCompletes) {
  results.FileName = WriteRandom("file", 10 * kMiB);
  ScriptedRead::Next = [](int fd, void* buffer, std::size_t count) {
    const ssize_t n = ::read(fd, buffer, count);
    if (n >= 0 && static_cast<std::size_t>(n) < ChunkSize) KeepRunning = false;
    return n;
  };
  RunJob(results, steps);
  EXPECT_EQ(steps.Log, HashedLog(10 * kMiB, 3));
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

TEST_F(HashJobTest, ReadFailureMidFileEndsEarlyAndDropsTheValues) {
  results.FileName = WriteRandom("file", 10 * kMiB);
  ScriptedRead::Next = [](int fd, void* buffer, std::size_t count) -> ssize_t {
    if (ScriptedRead::Calls == 2) {
      errno = EIO;
      return -1;
    }
    return ::read(fd, buffer, count);
  };
  RunJob(results, steps);
  EXPECT_THAT(steps.Log, ElementsAre("begin 10485760", "advance 4194304", "failed to read: EIO"));
  EXPECT_FALSE(results.HashDone);
}

TEST_F(HashJobTest, ShortAndInterruptedReadsStillFillWholeChunks) {
  results.FileName = WriteRandom("file", 10 * kMiB);
  ScriptedRead::Next = [](int fd, void* buffer, std::size_t count) -> ssize_t {
    if (ScriptedRead::Calls % 3 == 0) {
      errno = EINTR;
      return -1;
    }
    return ::read(fd, buffer, std::min<std::size_t>(count, 100'000));
  };
  RunJob(results, steps);
  EXPECT_EQ(steps.Log, HashedLog(10 * kMiB, 3));
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

TEST_F(HashJobTest, FilesThatCannotBeHashedAreNotOpenedAndNothingBlocks) {
  ASSERT_EQ(::mkfifo(dir.Path("fifo-without-writer").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path("folder"));
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.Path("missing"), "ENOENT"},     {"", "ENOENT"},
      {dir.Path("folder"), "EISDIR"},      {dir.Path("fifo-without-writer"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const auto& c : cases) {
    jobtest::RecordingSteps caseSteps;
    results.FileName = c.path;
    RunJob(results, caseSteps);
    EXPECT_THAT(caseSteps.Log, ElementsAre("failed to open: " + c.reason)) << c.path;
    EXPECT_TRUE(KeepRunning);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("missing"))) << "opening never creates a file";
}

TEST_F(HashJobTest, FileIsClosedWhenTheJobShowsItsEnd) {
  results.FileName = WriteRandom("file", 100);
  const auto openDescriptors = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ignored;
      if (std::filesystem::read_symlink(entry.path(), ignored) == results.FileName) ++count;
    }
    return count;
  };
  int openAtEnd = -1;
  steps.OnStep = [&](const std::string& step) {
    if (step == "hashed") openAtEnd = openDescriptors();
  };
  RunJob(results, steps);
  EXPECT_EQ(openAtEnd, 0);
  EXPECT_TRUE(std::filesystem::remove(results.FileName));
}

TEST_F(HashJobTest, NamesThatAreNotUtf8AreHashed) {
  results.FileName = WriteRandom("caf\xE9-\xFF\xFE.bin", 1000);
  RunJob(results, steps);
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

TEST_F(HashJobTest, StartHashJobRunsOnItsOwnThreadAndFreesItself) {
  results.FileName = WriteRandom("file", 5 * kMiB);
  results.HashDone = true;
  bool doneAtBegin = true;
  steps.OnStep = [&](const std::string& step) {
    if (step.starts_with("begin")) doneAtBegin = results.HashDone;
  };
  StartHashJob(results, steps);
  TMyThread::WaitForFreedThreads();
  EXPECT_FALSE(doneAtBegin) << "cleared before the job starts";
  EXPECT_EQ(steps.Log, HashedLog(5 * kMiB, 2));
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

}  // namespace
