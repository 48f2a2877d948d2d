#pragma once

// The audit's moves: a listed file that is missing has moved when an
// unlisted file holds its values. Missing files are found by their first
// value, so that many missing files cost no more than a few.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/audit_list.h"
#include "cli/ordered_jobs.h"

class MissingFiles {
 public:
  // The missing file at files[index].
  void Add(const std::vector<ListedFile>& files, std::size_t index);
  bool Empty() const { return byValue_.empty(); }
  // The algorithms of the missing files' values: what an unlisted file must
  // be read for.
  AlgorithmSet Wanted() const { return algorithms_; }
  // The first missing file, in the list's order, whose every value task
  // holds; nothing when none is.
  std::optional<std::size_t> FoundIn(const HashTask& task,
                                     const std::vector<ListedFile>& files) const;

 private:
  AlgorithmSet algorithms_;
  // Each missing file's first value, in small letters as the reader holds
  // values, to the file's place.
  std::unordered_multimap<std::string, std::size_t> byValue_;
};

// Whether every one of lines is among task's values.
bool AllMatch(const std::vector<ChecksumLine>& lines, const HashTask& task);
