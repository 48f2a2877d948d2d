#pragma once

// What the job tests share: a scratch folder, a receiver that records every
// step, and a read call a test can script.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "job/hash_job.h"
#include "support/oracle.h"

namespace jobtest {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  std::string Write(const std::string& name, const oracle::Bytes& bytes) const;
  static void WriteAt(const std::string& path, const oracle::Bytes& bytes);
  // A file of size bytes that takes no disk space.
  std::string WriteSparse(const std::string& name, std::uint64_t size) const;

 private:
  std::filesystem::path root_;
};

// Records each step as a line ("begin 10485760", "advance 4194304", and one
// of "hashed", "changed while read", "stopped", "failed to open: ENOENT",
// "failed to read: EIO", "failed to open: not a regular file", "failed to
// open: out of memory") and then calls OnStep, through which a test acts in
// the middle of a job.
class RecordingSteps : public JobSteps {
 public:
  void Begin(std::uint64_t fileSize) override;
  void Advance(std::uint64_t bytesDone) override;
  void End(const TaskOutcome& outcome) override;

  std::vector<std::string> Log;
  std::function<void(const std::string& step)> OnStep;

 private:
  void Record(const std::string& line);
};

// The job's read call in tests: ::read unless Next is set. Calls counts every
// call and BytesRead what they returned. Reset clears all three.
struct ScriptedRead {
  static inline std::function<ssize_t(int, void*, std::size_t)> Next;
  static inline int Calls = 0;
  static inline std::uint64_t BytesRead = 0;
  static ssize_t Read(int fd, void* buffer, std::size_t count);
  static void Reset();
};

// Runs one job on the calling thread with the scripted read call.
void RunJob(HashResults& results, RecordingSteps& steps);

// The steps of a job that read a file of size bytes, unchanged, in `reads`
// reads of ChunkSize bytes (the last one short, possibly empty), and hashed it.
std::vector<std::string> HashedLog(std::uint64_t size, int reads);

// The nine values of results, in small letters, in result-list order.
std::vector<std::string> Values(const HashResults& results);
// The reference values of the window's rows of message, in the same order.
std::vector<std::string> ReferenceValues(const oracle::Bytes& message);

// A job test's scratch folder, receiver and results, with the read call reset
// around each test and the program checked to be back at rest after it.
class JobTest : public testing::Test {
 protected:
  void SetUp() override { ScriptedRead::Reset(); }
  void TearDown() override {
    ScriptedRead::Reset();
    // Every way a job ends hands the program back at rest.
    EXPECT_TRUE(KeepRunning);
    EXPECT_EQ(CurrentJob, nullptr);
  }

  // A random file of size bytes, which are kept in message.
  std::string WriteRandom(const std::string& name, std::size_t size);

  TempDir dir;
  RecordingSteps steps;
  HashResults results;
  oracle::Bytes message;
};

}  // namespace jobtest
