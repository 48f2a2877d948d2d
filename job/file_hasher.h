#pragma once

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "digest/algorithms.h"
#include "job/chunk_buffer.h"
#include "job/digest_engines.h"
#include "job/file_kind.h"
#include "job/hash_results.h"
#include "job/input_file.h"
#include "job/job_steps.h"
#include "job/other_values.h"
#include "job/task_outcome.h"

// One input to hash.
struct HashInput {
  const std::string& Name;  // ignored with StandardInput
  bool StandardInput = false;
  NameSource Source = NameSource::Elsewhere;  // which kinds of file are read
  AlgorithmSet Wanted = AlgorithmSet::Window();
  EngineSettings Settings;
};

// Hashes inputs one after another on the calling thread, each read once in
// ChunkSize pieces. The contexts and read buffers are kept from input to
// input, so a thread hashing many small files allocates nothing per file, and
// a file smaller than a chunk costs open, fstat, one read, fstat and close.
// A longer file is read a chunk ahead: the next chunk is read while the
// ChunkWorkers hash this one, spread over the other cores.
class FileHasher {
 public:
  explicit FileHasher(ReadFunction read = &::read) : read_(read) {
    file_.Stopping = [this] { return StopAsked(); };
  }
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;

  // Looked at before each read and while a read waits for bytes; true stops
  // the input before its next read (a chunk that ends the file is still
  // hashed).
  std::function<bool()> StopAsked = [] { return false; };

  // Hashes input: the CRC-32 and every wanted digest of the window's rows go
  // to results (the CRC-32 also after each chunk), the other wanted values
  // to others; steps, unless null, are handed a begin step once the file is
  // open and an advance step after each chunk. The file is closed when this
  // returns.
  TaskOutcome Hash(const HashInput& input, HashResults& results, OtherValues& others,
                   JobSteps* steps = nullptr);

  // Hash in two parts, for a caller that looks at the file in between:
  // opens input, or returns why it could not; then HashOpen or Close.
  std::optional<TaskOutcome> Open(const HashInput& input);
  // Whether the open input is a regular file that one read takes whole.
  bool OneReadTakesIt() const;
  TaskOutcome HashOpen(HashResults& results, OtherValues& others, JobSteps* steps = nullptr);
  void Close() { file_.Close(); }

 private:
  // Reads the open file to its end and feeds every chunk to the engines:
  // Hashed, or Stopped, or Failed while reading.
  TaskOutcome ReadAndFeed(HashResults& results, JobSteps* steps);
  // The read buffer of the given index, allocated on first use; null when
  // memory runs out.
  std::uint8_t* Buffer(int index) { return buffers_[index].Data(); }

  ReadFunction read_;
  AlgorithmSet wanted_;  // the open input's
  EngineSettings settings_;
  DigestEngines engines_;
  InputFile file_;
  ChunkBuffer buffers_[2];
};
