#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The regular files below a directory, in name order, one at a time. Each
// directory's names are read whole, sorted and the directory closed before
// the walk goes on, so one directory is open at a time however deep the
// tree. Symbolic links are taken as the files they lead to but never
// followed into directories, so no link can lead the walk in a circle. What
// cannot be read is reported and the walk goes on. An entry's kind is taken
// from the directory where the file system keeps it there, so a tree of
// regular files costs no stat a file: one that vanished since its directory
// was read is handed out all the same, and opening it tells.
// A file as the system tells it apart from every other.
struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The regular file open on fd, or nothing when it is none (a pipe, a
// terminal, /dev/null).
std::optional<FileIdentity> RegularFileOn(int fd);

class TreeWalk {
 public:
  using Report = std::function<void(const std::string& path, const std::string& reason)>;

  // root must name a directory (or a link to one). The files passOver
  // names are never handed out, nor links to them: the file standard output
  // writes, say, which a walk must not read as its own input.
  TreeWalk(const std::string& root, Report report, std::vector<FileIdentity> passOver = {});

  // The path of the next file, or nothing at the end.
  std::optional<std::string> Next();

 private:
  struct Entry {
    std::string Name;
    unsigned char Type;  // the directory's d_type
    ino_t Inode;         // its d_ino
    bool operator<(const Entry& other) const { return Name < other.Name; }
  };
  struct Directory {
    std::string Path;
    std::vector<Entry> Entries;  // sorted by name
    std::size_t Next = 0;
  };
  void Enter(const std::string& path);
  bool PassesOver(const FileIdentity& identity) const;

  Report report_;
  std::vector<FileIdentity> passOver_;
  std::vector<Directory> stack_;
};
