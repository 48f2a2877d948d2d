#pragma once

// The audit's first part: the checksum list read into the files it lists,
// one per name however many lines name it and wherever they stand, and
// where those names are.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/checksum_list.h"
#include "cli/messages.h"
#include "sums/line_groups.h"

// Where a list's names are: relative to the list's own folder, which is
// not the working folder when the list is named with one.
class ListPlaces {
 public:
  explicit ListPlaces(const std::string& listPath);

  // The folder the list's names are relative to, from here.
  const std::string& Folder() const { return folder_; }
  // Where a listed name is, from here.
  std::string PathOf(const std::string& name) const;
  // A walked path's name as the list would hold it.
  std::string NameOf(const std::string& path) const;
  // A name as a key: "./a//b" and "a/b" name one file.
  static std::string Key(const std::string& name);

 private:
  std::string folder_;
  std::filesystem::path here_;  // the working folder
  std::filesystem::path base_;  // the list's folder, absolute
};

// What the list says of one file, and what became of it.
struct ListedFile {
  LineGroup Lines;                 // every line naming it, in the list's order
  std::optional<CheckStatus> Now;  // nothing until checked

  const std::string& Name() const { return Lines.Name(); }
};

struct AuditList {
  std::vector<ListedFile> Files;                       // in the order of their first lines
  std::unordered_map<std::string, std::size_t> ByKey;  // a name's key to its file
  // Lines that repeat an algorithm of a file listed before them.
  int Duplicates = 0;
  ChecksumList::Read Read;

  bool Lists(const std::string& key) const { return ByKey.contains(key); }
  // The lines of the first file, one per algorithm: what a new file's
  // lines look like.
  std::vector<ChecksumLine> FirstFilesForm() const;
};

// Reads list, opened, to its end or a stop. Lines naming ownKey (the list
// itself, which a list made with -r in its own folder names, with no value
// it can still have) are passed over.
AuditList ReadAuditList(ChecksumList& list, const LineAlgorithms& allowed, char lineEnd,
                        const RunStop& stop, const std::string& ownKey);
