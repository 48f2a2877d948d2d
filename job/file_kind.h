#pragma once

// What kind of file a path or an open file is, and which kinds are hashed
// where: the one place that decides, so that every front reads the same
// files and refuses the same ones.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "job/task_outcome.h"

enum class FileKind : std::uint8_t {
  Regular,
  Directory,
  BlockDevice,
  SymbolicLink,  // only where links are not followed
  Other,         // FIFO, socket, character device
};

FileKind KindOfMode(mode_t mode);

// The kind a directory entry's d_type tells, links not followed, or nothing
// where the file system does not say (DT_UNKNOWN).
std::optional<FileKind> KindOfDirectoryEntry(unsigned char type);

enum class Links { Followed, NotFollowed };

// What a path names, or why that cannot be told.
struct PathKind {
  FileKind Kind = FileKind::Other;
  int Error = 0;           // the errno of a failed look; Kind means nothing then
  std::uint64_t Size = 0;  // as the system reports it
  dev_t Device = 0;        // with Inode, what tells the file from every other
  ino_t Inode = 0;

  bool Is(FileKind kind) const { return Error == 0 && Kind == kind; }
  // Nothing has the name (a dangling link is something, where links are not followed).
  bool Missing() const;
};

PathKind KindOfPath(const std::string& path, Links links);

// Where the name of a file to hash comes from.
enum class NameSource : std::uint8_t {
  // Typed by the user: whatever can be read is read, as the user asked.
  CommandLine,
  // Anything else (a checksum list, the window): a name nobody typed must not
  // make us wait or read forever.
  Elsewhere,
};

// Why an opened file of this kind is not hashed, or nothing when it is (a
// directory said as the system says it of reading one). A directory cannot
// be read; regular files and block devices end and never block, while a
// FIFO, socket or character device may block or never end, so they are read
// only when the user named them.
std::optional<TaskFailure> RefusalToHash(FileKind kind, NameSource source);

// Whether a tree walk hashes an entry of this kind, a link taken as what it
// leads to: regular files only. A device or FIFO met in a tree is no file
// the user meant, and a directory is walked into instead (never through a
// link, so no link leads the walk in a circle).
constexpr bool HashedInTree(FileKind kind) { return kind == FileKind::Regular; }
