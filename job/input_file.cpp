#include "job/input_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "job/file_kind.h"

namespace {

// Descriptors 0 to 2 as the program found them.
std::array<bool, 3> closedAtStart{};

// The most an unprivileged process may ask a pipe to hold (the default of
// /proc/sys/fs/pipe-max-size).
constexpr int kPipeBytes = 1 << 20;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Cleared once the system refuses O_NOATIME (a file of another owner), so
// that a tree of others' files costs one open a file, not two.
std::atomic<bool> accessTimeMayBeLeft{true};

// Opens path leaving even its access time as it was, where the system lets
// us (our own files; root's every file).
int OpenLeavingAccessTime(const std::string& path, int flags) {
  if (accessTimeMayBeLeft.load(std::memory_order_relaxed)) {
    const int fd = ::open(path.c_str(), flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) return fd;
    accessTimeMayBeLeft.store(false, std::memory_order_relaxed);
  }
  return ::open(path.c_str(), flags);
}

}  // namespace

void OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    closedAtStart[static_cast<std::size_t>(fd)] = true;
    // The lowest free descriptor is this one.
    ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
}

bool ClosedAtStart(int fd) {
  return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closedAtStart[static_cast<std::size_t>(fd)];
}

bool InputFile::Open(const std::string& path, NameSource source) {
  Close();
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open (it is
  // refused, or waited for in reads where a stop can land). Regular files
  // and block devices ignore it, so only other devices have it taken off.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  fd_ = OpenLeavingAccessTime(path, flags);
  if (fd_ < 0) {
    Error = {FailedAt::Open, FailureCause::System, errno};
    return false;
  }
  ownsDescriptor_ = true;
  path_ = path;
  const std::optional<TaskFailure> refusal =
      ::fstat(fd_, &opened_) == 0 ? RefusalToHash(KindOfMode(opened_.st_mode), source)
                                  : TaskFailure{FailedAt::Open, FailureCause::System, errno};
  if (refusal) {
    Error = *refusal;
    Close();
    return false;
  }
  TakeKind();
  // Read before its first writer came, a FIFO without O_NONBLOCK would end
  // at once; a device read while waiting is polled first anyway.
  if (waits_ && !S_ISFIFO(opened_.st_mode))
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  return true;
}

bool InputFile::OpenStandardInput() {
  Close();
  if (ClosedAtStart(STDIN_FILENO)) {
    Error = {FailedAt::Open, FailureCause::System, EBADF};
    return false;
  }
  if (::fstat(STDIN_FILENO, &opened_) != 0) {
    Error = {FailedAt::Open, FailureCause::System, errno};
    return false;
  }
  fd_ = STDIN_FILENO;
  TakeKind();
  return true;
}

void InputFile::Close() {
  if (fd_ >= 0 && ownsDescriptor_) ::close(fd_);
  fd_ = -1;
  ownsDescriptor_ = false;
  waits_ = false;
  regular_ = false;
  readLimit_ = 0;
  bytesRead_ = 0;
  reads_ = 0;
  path_.clear();
}

void InputFile::TakeKind() {
  const FileKind kind = KindOfMode(opened_.st_mode);
  regular_ = kind == FileKind::Regular;
  // Reading a file of another kind may wait for bytes that are not there yet.
  waits_ = !regular_ && kind != FileKind::BlockDevice;
  // A pipe's 64 KiB make its writer and us take turns three times as often
  // as its largest size does: ask for that (the system may refuse, which
  // changes nothing else).
  if (S_ISFIFO(opened_.st_mode)) ::fcntl(fd_, F_SETPIPE_SZ, kPipeBytes);
}

std::uint64_t InputFile::Size() const {
  if (KindOfMode(opened_.st_mode) == FileKind::BlockDevice) {
    std::uint64_t bytes = 0;
    return ::ioctl(fd_, BLKGETSIZE64, &bytes) == 0 ? bytes : 0;
  }
  return static_cast<std::uint64_t>(opened_.st_size);
}

std::int64_t InputFile::ReadFull(void* buffer, std::size_t count, ReadFunction read) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t filled = 0;
  // The smallest read the kernel is asked for before a refusal counts.
  constexpr std::size_t kSmallestAsk = 4096;
  while (filled < count) {
    if (waits_ && !WaitReadable()) {
      Error = {FailedAt::Read, FailureCause::System, EINTR};
      return -1;
    }
    std::size_t ask = count - filled;
    if (readLimit_ != 0) ask = std::min(ask, readLimit_);
    const ssize_t n = read(fd_, bytes + filled, ask);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno == ENOMEM && ask > kSmallestAsk) {
        readLimit_ = std::max(ask / 2, kSmallestAsk);
        continue;
      }
      Error = {FailedAt::Read, FailureCause::System, errno};
      return -1;
    }
    filled += static_cast<std::size_t>(n);
    bytesRead_ += static_cast<std::uint64_t>(n);
    ++reads_;
    // A regular file's read falls short only at its end.
    if (regular_ && static_cast<std::size_t>(n) < ask &&
        bytesRead_ >= static_cast<std::uint64_t>(opened_.st_size)) {
      break;
    }
  }
  return static_cast<std::int64_t>(filled);
}

namespace {

// The page cache's count of a range's pages: cachestat, Linux 6.5 on, which
// the C library does not wrap yet (the same number on every architecture).
constexpr long kCachestat = 451;
struct CacheRange {
  std::uint64_t Offset;
  std::uint64_t Length;
};
struct CachePages {
  std::uint64_t Cached, Dirty, Writeback, Evicted, RecentlyEvicted;
};
// Cleared once the system turns out to have no cachestat.
std::atomic<bool> cachePagesCounted{true};

// False where the page cache lacks some of count bytes at offset.
bool MayBeCached(int fd, std::size_t count, off_t offset) {
  if (count == 0 || !cachePagesCounted.load(std::memory_order_relaxed)) return true;
  CacheRange range{static_cast<std::uint64_t>(offset), count};
  CachePages pages{};
  if (::syscall(kCachestat, fd, &range, &pages, 0) != 0) {
    if (errno == ENOSYS) cachePagesCounted.store(false, std::memory_order_relaxed);
    return true;
  }
  static const auto kPage = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t spanned = (range.Offset + count - 1) / kPage - range.Offset / kPage + 1;
  return pages.Cached >= spanned;
}

}  // namespace

ssize_t ReadCached(int fd, void* buffer, std::size_t count, off_t offset) {
  // Asked first where the system can tell: a read with RWF_NOWAIT alone
  // starts reading what it lacks, from the disk or (a sparse file's holes)
  // by filling pages, wherever a piece was tried.
  if (!MayBeCached(fd, count, offset)) {
    errno = EAGAIN;
    return -1;
  }
  iovec into{buffer, count};
  return ::preadv2(fd, &into, 1, offset, RWF_NOWAIT);
}

std::uint32_t InputFile::ReadCachedAt(void* buffer, std::uint32_t count, std::uint64_t offset,
                                      CachedReadFunction read) const {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::uint32_t filled = 0;
  while (filled < count) {
    const ssize_t n =
        read(fd_, bytes + filled, count - filled, static_cast<off_t>(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<std::uint32_t>(n);
  }
  return filled;
}

void InputFile::ContinueAt(std::uint64_t offset, std::uint64_t reads) {
  ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
  bytesRead_ = offset;
  reads_ += reads;
}

bool InputFile::WaitReadable() const {
  // Short spells, so that a stop lands soon whichever thread its signal hit.
  constexpr int kSpellMs = 50;
  pollfd wanted{fd_, POLLIN, 0};
  while (!Stopping()) {
    const int ready = ::poll(&wanted, 1, kSpellMs);
    // A descriptor poll cannot wait on is read as it is.
    if (ready != 0 && !(ready < 0 && errno == EINTR)) return true;
  }
  return false;
}

bool InputFile::ChangedSinceOpen() const {
  if (KindOfMode(opened_.st_mode) != FileKind::Regular) return false;
  struct stat now {};
  if (::fstat(fd_, &now) != 0) return true;
  // Another file put in its place, or the file removed, while it was read:
  // what was read is no longer what the name stands for.
  if (!path_.empty() && reads_ > 1) {
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0 || named.st_dev != opened_.st_dev ||
        named.st_ino != opened_.st_ino) {
      return true;
    }
  }
  // Setting the access time by hand moves the change time with it; a write
  // moves the modification time, and the change time catches a modification
  // time set back by hand.
  const bool timesMoved =
      !SameTime(now.st_mtim, opened_.st_mtim) ||
      (!SameTime(now.st_ctim, opened_.st_ctim) && SameTime(now.st_atim, opened_.st_atim));
  return now.st_size != opened_.st_size || timesMoved;
}

void InputFile::AdviseSequential() const { ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL); }

void InputFile::AdviseNext(std::size_t count) const {
  const off_t next = ::lseek(fd_, 0, SEEK_CUR);
  if (next < 0 || count == 0) return;
  // Where the page cache already holds the range's last byte, the range is
  // there or on its way: a cached file costs one read of a byte a chunk, not
  // the advice over every window of it (which costs as much as hashing the
  // chunk with the fastest engines).
  std::uint8_t last;
  iovec into{&last, 1};
  if (::preadv2(fd_, &into, 1, next + static_cast<off_t>(count) - 1, RWF_NOWAIT) == 1) return;
  // The kernel starts at most one read-ahead window (often 128 KiB) of an
  // advised range, so the range goes in pieces of that size.
  constexpr std::size_t kPiece = std::size_t{128} << 10;
  for (std::size_t done = 0; done < count; done += kPiece) {
    ::posix_fadvise(fd_, next + static_cast<off_t>(done),
                    static_cast<off_t>(std::min(kPiece, count - done)), POSIX_FADV_WILLNEED);
  }
}
