#include "job/file_hasher.h"

#include <utility>

#include "job/chunk_workers.h"

namespace {
// What reading a chunk gives when a stop came before the read.
constexpr std::int64_t kStoppedBeforeRead = -2;
}  // namespace

TaskOutcome FileHasher::Hash(const HashInput& input, HashResults& results, OtherValues& others,
                             JobSteps* steps) {
  if (std::optional<TaskOutcome> failed = Open(input)) return *failed;
  return HashOpen(results, others, steps);
}

std::optional<TaskOutcome> FileHasher::Open(const HashInput& input) {
  wanted_ = input.Wanted;
  settings_ = input.Settings;
  if (!(input.StandardInput ? file_.OpenStandardInput() : file_.Open(input.Name, input.Source)))
    return TaskOutcome::FailedWith(file_.Error);
  if (Buffer(0) == nullptr) {
    file_.Close();
    return TaskOutcome::FailedWith({FailedAt::Open, FailureCause::OutOfMemory});
  }
  return std::nullopt;
}

bool FileHasher::OneReadTakesIt() const { return file_.IsRegular() && file_.Size() < ChunkSize; }

TaskOutcome FileHasher::HashOpen(HashResults& results, OtherValues& others, JobSteps* steps) {
  engines_.Start(wanted_, settings_);
  results.CrcValue = 0;
  const std::uint64_t size = file_.Size();
  // Advice is a system call of its own: worth it only where a read follows.
  if (size > ChunkSize) {
    file_.AdviseSequential();
    for (ChunkBuffer& buffer : buffers_) buffer.PreferHugePages();
  }
  if (steps != nullptr) steps->CarryOut(BeginStep{size});

  TaskOutcome outcome = ReadAndFeed(results, steps);
  if (outcome.What == TaskOutcome::Kind::Hashed && file_.ChangedSinceOpen())
    outcome.What = TaskOutcome::Kind::ChangedWhileRead;
  file_.Close();
  if (outcome.HasValues()) engines_.Finish(results, others);
  return outcome;
}

TaskOutcome FileHasher::ReadAndFeed(HashResults& results, JobSteps* steps) {
  ChunkWorkers& workers = ChunkWorkers::Shared();
  const auto readInto = [this](std::uint8_t* buffer) -> std::int64_t {
    if (StopAsked()) return kStoppedBeforeRead;
    return file_.ReadFull(buffer, ChunkSize, read_);
  };
  std::uint8_t* chunk = Buffer(0);
  std::uint8_t* spare = nullptr;
  std::int64_t n = readInto(chunk);
  std::uint64_t bytesDone = 0;
  for (;;) {
    if (n == kStoppedBeforeRead) return TaskOutcome(TaskOutcome::Kind::Stopped);
    if (n < 0) {
      return StopAsked() ? TaskOutcome(TaskOutcome::Kind::Stopped)
                         : TaskOutcome::FailedWith(file_.Error);
    }
    const auto length = static_cast<std::uint32_t>(n);
    // Only a short read ends the file: its size may change while it is read.
    const bool last = length != ChunkSize;
    std::int64_t next = 0;
    if (last) {
      workers.Add(engines_, chunk, length);
    } else {
      if (spare == nullptr) spare = Buffer(1);
      if (spare != nullptr) {
        // The next chunk is read on another core while this one is hashed,
        // asked of the disk whole first.
        workers.AddWhile(engines_, chunk, length, [&] {
          file_.AdviseNext(ChunkSize);
          next = readInto(spare);
        });
        std::swap(chunk, spare);
      } else {
        // Without a second buffer, the slow way: the disk reads on while the
        // engines hash, then the read waits for what is left.
        file_.AdviseNext(ChunkSize);
        workers.Add(engines_, chunk, length);
        next = readInto(chunk);
      }
    }
    results.CrcValue = engines_.Crc32();
    bytesDone += length;
    if (steps != nullptr) steps->CarryOut(AdvanceStep{bytesDone});
    if (last) return TaskOutcome(TaskOutcome::Kind::Hashed);
    n = next;
    // A stop lands before the next chunk is hashed, unless that chunk ends
    // the file, which costs less to finish than to throw away.
    if (n == ChunkSize && StopAsked()) return TaskOutcome(TaskOutcome::Kind::Stopped);
  }
}
