#pragma once

// The audit's update: the lines it adds, in the list's own form, and the
// list rewritten with lines dropped and lines added, replaced atomically.
// The new text goes to a temporary file beside the list (beside the file a
// symbolic link leads to: the link stays), is flushed to disk and renamed
// over it, with the list's mode and, where the system lets us, its owner.
// A stop or any failure before the rename leaves the list byte for byte as
// it was, and the temporary file is removed.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/audit_list.h"
#include "cli/checksum_list.h"
#include "cli/ordered_jobs.h"
#include "cli/session.h"
#include "sums/checksum_line.h"
#include "sums/line_format.h"

// Whether fileName is that of an update's temporary file, ".LIST.update-"
// and six letters or digits: no file an audit is about.
bool IsUpdateTemporary(std::string_view fileName);

// Removes the temporary files a killed update of list left beside it,
// naming each on standard error. Only while holding the list's lock, when
// no other update of it runs.
void RemoveLeftTemporaries(Session& session, const ChecksumList& list);

// What an added file's lines look like: those of the list's first file,
// one per algorithm, each of the algorithm that matched where a GNU line's
// length fits several; a list with no line takes the algorithms given.
class NewLineForm {
 public:
  NewLineForm(std::vector<ChecksumLine> firstFile, AlgorithmSet otherwise);

  AlgorithmSet Wanted() const;
  // given, and the lengths the form's values have.
  EngineSettings Settings(EngineSettings given) const;
  // Takes the algorithms that matched the first file found as listed,
  // lines being every line naming it.
  void Learn(const std::vector<ChecksumLine>& lines, const HashTask& task);
  // The lines of a file found under name, its values in task.
  std::vector<ChecksumLine> LinesFor(const std::string& name, const HashTask& task) const;

 private:
  std::vector<ChecksumLine> form_;  // names and values left out
  bool learnt_ = false;
};

struct SumsChanges {
  std::set<int> Dropped;            // line numbers, counted from 1 as the reader counts them
  std::vector<ChecksumLine> Added;  // written after the kept lines, in this order
};

// Every kept line of list (open, locked) is copied as it stands; added lines
// end as its first line does ("\r\n", "\n", or NUL where lineEnd is NUL),
// names escaped as style says. False, the reason said on the session's
// standard error, when the list was left as it was.
bool UpdateChecksumFile(Session& session, const ChecksumList& list, const SumsChanges& changes,
                        char lineEnd, LineStyle style);
