#include "job_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "support/engines.h"

namespace jobtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veritond-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::Write(const std::string& name, const oracle::Bytes& bytes) const {
  std::string path = Path(name);
  WriteAt(path, bytes);
  return path;
}

void TempDir::WriteAt(const std::string& path, const oracle::Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string TempDir::WriteSparse(const std::string& name, std::uint64_t size) const {
  std::string path = Write(name, {});
  std::filesystem::resize_file(path, size);
  return path;
}

void RecordingSteps::Begin(std::uint64_t fileSize) { Record("begin " + std::to_string(fileSize)); }
void RecordingSteps::Advance(std::uint64_t bytesDone) {
  Record("advance " + std::to_string(bytesDone));
}
void RecordingSteps::End(const TaskOutcome& outcome) {
  switch (outcome.What) {
    case TaskOutcome::Kind::Hashed:
      return Record("hashed");
    case TaskOutcome::Kind::ChangedWhileRead:
      return Record("changed while read");
    case TaskOutcome::Kind::Stopped:
      return Record("stopped");
    case TaskOutcome::Kind::Failed:
      break;
  }
  const TaskFailure& failure = outcome.Failure;
  std::string line = failure.At == FailedAt::Open ? "failed to open: " : "failed to read: ";
  switch (failure.Cause) {
    case FailureCause::System:
      line += ::strerrorname_np(failure.Errno);
      break;
    case FailureCause::NotRegularFile:
      line += "not a regular file";
      break;
    case FailureCause::OutOfMemory:
      line += "out of memory";
      break;
  }
  Record(line);
}

void RecordingSteps::Record(const std::string& line) {
  Log.push_back(line);
  if (OnStep) OnStep(line);
}

ssize_t ScriptedRead::Read(int fd, void* buffer, std::size_t count) {
  ++Calls;
  const ssize_t n = Next ? Next(fd, buffer, count) : ::read(fd, buffer, count);
  if (n > 0) BytesRead += static_cast<std::uint64_t>(n);
  return n;
}

void ScriptedRead::Reset() {
  Next = nullptr;
  Calls = 0;
  BytesRead = 0;
}

std::string JobTest::WriteRandom(const std::string& name, std::size_t size) {
  std::mt19937_64 rng(size);
  message = oracle::RandomBytes(rng, size);
  return dir.Write(name, message);
}

void RunJob(HashResults& results, RecordingSteps& steps) {
  TMyThread(true, results, steps, &ScriptedRead::Read).Execute();
}

std::vector<std::string> HashedLog(std::uint64_t size, int reads) {
  std::vector<std::string> log = {"begin " + std::to_string(size)};
  for (int read = 1; read <= reads; ++read) {
    const std::uint64_t done =
        std::min(std::uint64_t{ChunkSize} * static_cast<unsigned>(read), size);
    log.push_back("advance " + std::to_string(done));
  }
  log.push_back("hashed");
  return log;
}

std::vector<std::string> Values(const HashResults& results) {
  std::vector<std::string> values;
  values.reserve(RowCount);
  for (const ResultRow& row : ResultRows)
    values.push_back(RowValueText(results, row.Id, LetterCase::Small));
  return values;
}

std::vector<std::string> ReferenceValues(const oracle::Bytes& message) {
  std::vector<std::string> values;
  for (const AlgorithmInfo& info : Algorithms) {
    if (info.InWindow) values.push_back(oracle::Hex(engines::Reference(info.Id, message)));
  }
  return values;
}

}  // namespace jobtest
