#include "cli/tree_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "job/file_kind.h"

namespace {

std::string Join(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

}  // namespace

std::optional<FileIdentity> RegularFileOn(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

TreeWalk::TreeWalk(const std::string& root, Report report, std::vector<FileIdentity> passOver)
    : report_(std::move(report)), passOver_(std::move(passOver)) {
  Enter(root);
}

bool TreeWalk::PassesOver(const FileIdentity& identity) const {
  return std::find(passOver_.begin(), passOver_.end(), identity) != passOver_.end();
}

void TreeWalk::Enter(const std::string& path) {
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(path.c_str()), ::closedir);
  if (!directory) {
    report_(path, std::strerror(errno));
    return;
  }
  Directory entered{path, {}, 0};
  errno = 0;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..")
      entered.Entries.push_back({std::string(name), entry->d_type, entry->d_ino});
    errno = 0;
  }
  if (errno != 0) report_(path, std::strerror(errno));
  std::sort(entered.Entries.begin(), entered.Entries.end());
  stack_.push_back(std::move(entered));
}

std::optional<std::string> TreeWalk::Next() {
  while (!stack_.empty()) {
    Directory& current = stack_.back();
    if (current.Next == current.Entries.size()) {
      stack_.pop_back();
      continue;
    }
    const Entry& next = current.Entries[current.Next++];
    std::string path = Join(current.Path, next.Name);
    const std::optional<FileKind> listed = KindOfDirectoryEntry(next.Type);
    PathKind entry = listed ? PathKind{*listed} : KindOfPath(path, Links::NotFollowed);
    if (entry.Is(FileKind::Directory)) {
      Enter(path);
      continue;
    }
    // Only an entry of a passed-over file's inode number costs a look.
    const auto sameInode = [&](const FileIdentity& file) { return file.Inode == next.Inode; };
    if (listed && std::any_of(passOver_.begin(), passOver_.end(), sameInode))
      entry = KindOfPath(path, Links::NotFollowed);
    if (entry.Is(FileKind::SymbolicLink)) entry = KindOfPath(path, Links::Followed);
    // A dangling link, or one gone since its directory was read.
    if (entry.Error != 0) {
      report_(path, std::strerror(entry.Error));
      continue;
    }
    if (HashedInTree(entry.Kind) && !PassesOver({entry.Device, entry.Inode})) return path;
  }
  return std::nullopt;
}
