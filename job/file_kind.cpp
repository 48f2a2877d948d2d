#include "job/file_kind.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Directory;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISLNK(mode)) return FileKind::SymbolicLink;
  return FileKind::Other;
}

std::optional<FileKind> KindOfDirectoryEntry(unsigned char type) {
  switch (type) {
    case DT_REG:
      return FileKind::Regular;
    case DT_DIR:
      return FileKind::Directory;
    case DT_BLK:
      return FileKind::BlockDevice;
    case DT_LNK:
      return FileKind::SymbolicLink;
    case DT_UNKNOWN:
      return std::nullopt;
    default:
      return FileKind::Other;
  }
}

bool PathKind::Missing() const { return Error == ENOENT; }

PathKind KindOfPath(const std::string& path, Links links) {
  struct stat info {};
  const int looked =
      links == Links::Followed ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (looked != 0) return {FileKind::Other, errno};
  return {KindOfMode(info.st_mode), 0, static_cast<std::uint64_t>(info.st_size), info.st_dev,
          info.st_ino};
}

std::optional<TaskFailure> RefusalToHash(FileKind kind, NameSource source) {
  switch (kind) {
    case FileKind::Regular:
    case FileKind::BlockDevice:
      return std::nullopt;
    case FileKind::Directory:
      return TaskFailure{FailedAt::Open, FailureCause::System, EISDIR};
    case FileKind::SymbolicLink:
    case FileKind::Other:
      if (source == NameSource::CommandLine) return std::nullopt;
      break;
  }
  return TaskFailure{FailedAt::Open, FailureCause::NotRegularFile};
}
