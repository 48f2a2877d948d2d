#include "sums/sidecar_files.h"

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

#include "sums/checksum_file_names.h"

namespace {

// The groups, best first.
enum class Group { Sidecar, ConventionalList, ChecksumList, OtherList, None };

Group GroupOf(std::string_view name, std::string_view fileName) {
  if (name == fileName) return Group::None;
  const ChecksumFileName read = ReadChecksumFileName(name);
  switch (read.What) {
    case ChecksumFileName::Kind::Named:
      return Group::ConventionalList;
    case ChecksumFileName::Kind::Ending:
      return read.IsSidecarOf(fileName) ? Group::Sidecar : Group::OtherList;
    case ChecksumFileName::Kind::Checksum:
      return Group::ChecksumList;
    case ChecksumFileName::Kind::None:
      break;
  }
  return Group::None;
}

}  // namespace

std::vector<ChecksumFileCandidate> ChecksumFilesBeside(const std::string& filePath) {
  namespace fs = std::filesystem;
  const fs::path file(filePath);
  const std::string fileName = file.filename().native();
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";

  struct Found {
    Group group;
    std::string name;
  };
  std::vector<Found> found;
  // readdir rather than std::filesystem's iterator, which builds a path for
  // every entry: a folder of 100,000 files is read in half the time.
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), &::closedir);
  while (const dirent* entry = entries ? ::readdir(entries.get()) : nullptr) {
    const std::string_view name = entry->d_name;
    const Group group = GroupOf(name, fileName);
    if (group != Group::None) found.push_back({group, std::string(name)});
  }
  const auto better = [](const Found& a, const Found& b) {
    return a.group != b.group ? a.group < b.group : a.name < b.name;
  };
  const std::size_t kept = std::min(found.size(), MaxChecksumFiles);
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                    better);
  std::vector<ChecksumFileCandidate> candidates;
  for (std::size_t i = 0; i < kept; ++i)
    candidates.push_back({(folder / found[i].name).native(), found[i].group == Group::Sidecar});
  return candidates;
}
