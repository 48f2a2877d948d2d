#include "sums/sidecar_files.h"

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

#include "digest/algorithm_names.h"
#include "digest/algorithms.h"

namespace {

// The groups, best first.
enum class Group { Sidecar, ConventionalList, ChecksumList, OtherList, None };

// Endings of checksum files beyond the table's: Gentoo's ".DIGESTS", and the
// ".sha256sum" some projects publish.
constexpr std::string_view kMoreEndings[] = {".digests", ".md5sum", ".sha1sum", ".sha256sum",
                                             ".sha512sum"};

bool EndsWithLetters(std::string_view name, std::string_view ending) {
  return name.size() > ending.size() &&
         SameLetters(name.substr(name.size() - ending.size()), ending);
}

// Whether word is part of name, in either letter case.
bool HoldsLetters(std::string_view name, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
    if (SameLetters(name.substr(at, word.size()), word)) return true;
  }
  return false;
}

// The length of the checksum file's ending that name ends with, or 0.
std::size_t ChecksumEndingLength(std::string_view name) {
  for (const AlgorithmInfo& info : Algorithms) {
    for (std::string_view known : info.ChecksumFileNames) {
      if (known.starts_with('.') && EndsWithLetters(name, known)) return known.size();
    }
  }
  for (std::string_view ending : kMoreEndings) {
    if (EndsWithLetters(name, ending)) return ending.size();
  }
  return 0;
}

// "SHA256SUMS", with or without ".txt" or the clear-signed ".asc", and
// "sha256sum.txt" alike.
bool IsConventionalList(std::string_view name) {
  for (const std::string_view suffix : {".txt", ".asc"}) {
    if (EndsWithLetters(name, suffix)) name.remove_suffix(suffix.size());
  }
  for (const AlgorithmInfo& info : Algorithms) {
    for (std::string_view known : info.ChecksumFileNames) {
      if (known.starts_with('.')) continue;
      if (SameLetters(name, known) || SameLetters(name, known.substr(0, known.size() - 1)))
        return true;
    }
  }
  return false;
}

Group GroupOf(std::string_view name, std::string_view fileName) {
  if (name == fileName) return Group::None;
  const std::size_t ending = ChecksumEndingLength(name);
  if (ending > 0 && name.size() == fileName.size() + ending && name.starts_with(fileName))
    return Group::Sidecar;
  if (IsConventionalList(name)) return Group::ConventionalList;
  if (HoldsLetters(name, "checksum")) return Group::ChecksumList;
  if (ending > 0) return Group::OtherList;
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
