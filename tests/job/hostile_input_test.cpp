// Files that change under the job, names and file types the real world
// throws at it, and many jobs in a row: never a crash, a hang, a wrong value
// or a leaked descriptor.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "job_fixture.h"

namespace {

using jobtest::ReferenceValues;
using jobtest::ScriptedRead;
using jobtest::Values;
using testing::ElementsAre;

constexpr std::size_t kMiB = 1u << 20;

class HostileInputTest : public jobtest::JobTest {
 protected:
  // Runs a job over a random file of `size` bytes and, right after the first
  // chunk has been read, lets change(path) alter the file.
  void RunChangingFile(std::size_t size, const std::function<void(const std::string&)>& change) {
    ScriptedRead::Reset();
    results.FileName = WriteRandom("changing", size);
    ScriptedRead::Next = [&](int fd, void* buffer, std::size_t count) {
      const ssize_t n = ::read(fd, buffer, count);
      if (ScriptedRead::Calls == 1) change(results.FileName);
      return n;
    };
    jobtest::RunJob(results, steps);
  }
};

TEST_F(HostileInputTest, FileShrinkingWhileReadGivesTheValuesOfTheBytesRead) {
  RunChangingFile(10 * kMiB,
                  [](const std::string& path) { std::filesystem::resize_file(path, 6 * kMiB); });
  message.resize(6 * kMiB);
  EXPECT_THAT(steps.Log, ElementsAre("begin 10485760", "advance 4194304", "advance 6291456",
                                     "changed while read"));
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

TEST_F(HostileInputTest, FileGrowingWhileReadIsHashedAsFarAsTheReadsReach) {
  std::mt19937_64 rng(99);
  const oracle::Bytes tail = oracle::RandomBytes(rng, 5 * kMiB);
  RunChangingFile(10 * kMiB, [&](const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    std::fwrite(tail.data(), 1, tail.size(), file);
    std::fclose(file);
  });
  message.insert(message.end(), tail.begin(), tail.end());
  EXPECT_THAT(steps.Log, ElementsAre("begin 10485760", "advance 4194304", "advance 8388608",
                                     "advance 12582912", "advance 15728640", "changed while read"));
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

// What happens to the file between the first chunk and the end decides
// whether its values are marked: only a change to what was read, or to which
// file the name stands for, counts.
TEST_F(HostileInputTest, OnlyAFileWrittenOrReplacedWhileReadIsMarkedChanged) {
  const auto setTimes = [](const std::string& path, bool access, bool modification) {
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (access) times[0] = {1'000'000'000, 0};
    if (modification) times[1] = {1'000'000'000, 0};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const struct {
    const char* what;
    std::function<void(const std::string&)> change;
    bool changed;
  } cases[] = {
      {"nothing", [](const std::string&) {}, false},
      {"access time set", [&](const std::string& path) { setTimes(path, true, false); }, false},
      {"modification time set", [&](const std::string& path) { setTimes(path, false, true); },
       true},
      {"a byte rewritten, times set back",
       [&](const std::string& path) {
         struct stat before {};
         ::stat(path.c_str(), &before);
         std::FILE* file = std::fopen(path.c_str(), "r+b");
         std::fputc('!', file);
         std::fclose(file);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ::utimensat(AT_FDCWD, path.c_str(), times, 0);
       },
       true},
      {"another file renamed over it",
       [&](const std::string& path) {
         const std::string other = dir.Write("other", oracle::Bytes(10, 'x'));
         std::filesystem::rename(other, path);
       },
       true},
      {"removed", [](const std::string& path) { std::filesystem::remove(path); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    steps.Log.clear();
    RunChangingFile(6 * kMiB, c.change);
    ASSERT_TRUE(results.HashDone);
    EXPECT_EQ(steps.Log.back(), c.changed ? "changed while read" : "hashed");
  }
}

TEST_F(HostileInputTest, SocketIsRefusedLikeTheOtherSpecialFiles) {
  const std::string path = dir.Path("socket");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  results.FileName = path;
  jobtest::RunJob(results, steps);
  ::close(fd);
  EXPECT_THAT(steps.Log, ElementsAre("failed to open: ENXIO"));
}

TEST_F(HostileInputTest, NamesDeepAndLongAreReadAtTheirFullLength) {
  // About 4000 bytes of path in folders of 200 characters each.
  std::filesystem::path deep = dir.Path("");
  while (deep.string().size() < 3800) deep /= std::string(200, 'd');
  std::filesystem::create_directories(deep);
  std::mt19937_64 rng(5);
  message = oracle::RandomBytes(rng, 1000);
  const std::string name = "name with\nnewline and \\backslash";
  results.FileName = (deep / name).string();
  ASSERT_GT(results.FileName.size(), 3800u);
  jobtest::TempDir::WriteAt(results.FileName, message);
  jobtest::RunJob(results, steps);
  EXPECT_EQ(Values(results), ReferenceValues(message));
}

TEST_F(HostileInputTest, AThousandStartsAndStopsLeaveNothingBehind) {
  results.FileName = dir.Write("file", oracle::Bytes(5 * kMiB, 0x5A));
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  const auto descriptorsBefore = openDescriptors();
  steps.OnStep = [](const std::string& step) {
    if (step.starts_with("begin")) KeepRunning = false;
  };
  for (int cycle = 0; cycle < 1000; ++cycle) {
    steps.Log.clear();
    StartHashJob(results, steps);
    TMyThread::WaitForFreedThreads();
    ASSERT_THAT(steps.Log, ElementsAre("begin 5242880", "stopped")) << "cycle " << cycle;
    ASSERT_TRUE(KeepRunning) << "cycle " << cycle;
    ASSERT_EQ(CurrentJob, nullptr) << "cycle " << cycle;
  }
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

}  // namespace
