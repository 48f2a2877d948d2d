#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "job/file_kind.h"
#include "job/task_outcome.h"

// The job's read call; a test can put a failing one in its place.
using ReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t count);

// The job's read call at an offset, of what the page cache holds: it fails
// with EAGAIN, or reads short, where the bytes would have to come from the
// disk, and never waits for one. A test can put a failing one in its place.
using CachedReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t count, off_t offset);

// preadv2 with RWF_NOWAIT, of bytes the page cache holds every page of
// (cachestat, where the system has it).
ssize_t ReadCached(int fd, void* buffer, std::size_t count, off_t offset);

// A file opened for hashing: read-only, never created, closed on destruction.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { Close(); }

  // Opens path for reading, if it is of a kind that is hashed from where its
  // name came (RefusalToHash in job/file_kind.h); never waits for a FIFO's
  // writer here. On failure returns false and sets Error.
  bool Open(const std::string& path, NameSource source = NameSource::Elsewhere);
  // Reads standard input, whatever it is (a pipe above all); it stays open
  // when this closes. Fails with EBADF when the program began with it closed.
  bool OpenStandardInput();
  void Close();

  // The size in bytes as the system reported it at the open.
  std::uint64_t Size() const;
  bool IsRegular() const { return regular_; }

  // Fills buffer with up to count bytes, reading again after short reads and
  // interrupted calls, so that fewer than count bytes means the end of the
  // file. A regular file whose reads have reached the size it had at the
  // open ends at a short read, with no read more to see nothing come (a file
  // that grew since is caught by ChangedSinceOpen). A pipe, FIFO or device
  // is waited on in short spells, so that a stop (Stopping) lands while
  // nothing comes; a read the kernel refuses as too large (a /proc/sys file)
  // is asked again in smaller pieces. Returns the number of bytes, or -1 with
  // Error set (EINTR when stopped).
  std::int64_t ReadFull(void* buffer, std::size_t count, ReadFunction read);

  // Reads count bytes at offset of a regular file from the page cache,
  // reading again after short reads and interrupted calls. Returns how many
  // it read: fewer than count at the file's end, at a failure and where the
  // page cache holds no more alike (ReadFull from there tells which). Safe on
  // several threads at once.
  std::uint32_t ReadCachedAt(void* buffer, std::uint32_t count, std::uint64_t offset,
                             CachedReadFunction read) const;

  // ReadFull goes on at offset, as if its own reads, `reads` of them, had
  // read everything before it.
  void ContinueAt(std::uint64_t offset, std::uint64_t reads);

  // Looked at while a read waits; true ends the wait.
  std::function<bool()> Stopping = [] { return false; };

  // True when what was read may belong to no single state of the file: it
  // was written since the open (its size or modification time moved, or its
  // change time without its access time; reading moves neither), or, where
  // it took more than one read, its path no longer names it. A file read in
  // one call was read as its path named it at the open. Only for regular
  // files; one fstat, and a stat of the path after several reads.
  bool ChangedSinceOpen() const;

  // Tells the kernel the file will be read from start to end.
  void AdviseSequential() const;

  // Asks the kernel to read the count bytes after the current position in
  // the background, so that they are on their way while the caller works on
  // what it read last. Only advice: nothing is read here, nor waited for.
  void AdviseNext(std::size_t count) const;

  // Why the last Open or ReadFull failed.
  TaskFailure Error;

 private:
  // Sets what the kind of the opened file decides.
  void TakeKind();
  // Waits until fd_ has bytes or its end, or a stop; false when stopped.
  bool WaitReadable() const;

  int fd_ = -1;
  bool ownsDescriptor_ = false;
  bool waits_ = false;  // a pipe, FIFO or device, which may have nothing yet
  bool regular_ = false;
  std::size_t readLimit_ = 0;  // 0: none; else what the kernel accepts at once
  std::uint64_t bytesRead_ = 0;
  std::uint64_t reads_ = 0;  // read calls that gave bytes
  std::string path_;         // empty for standard input
  struct stat opened_ {};
};

// Opens /dev/null on every one of descriptors 0 to 2 that is closed, so that
// no file the program opens takes their place, and remembers a closed
// standard input so that reading it fails. Call first thing in main.
void OpenClosedStandardDescriptors();
// Whether standard descriptor fd (0 to 2) was closed when the program began
// and is held on /dev/null since: reading it, or writing to it, is to fail
// as on a closed descriptor.
bool ClosedAtStart(int fd);
