#include "cli/audit_moves.h"

#include "job/value_match.h"

bool AllMatch(const std::vector<ChecksumLine>& lines, const HashTask& task) {
  for (const ChecksumLine& line : lines) {
    if (!MatchingAlgorithm(task.Results, task.Others, line.Candidates, line.Hex)) return false;
  }
  return true;
}

void MissingFiles::Add(const std::vector<ListedFile>& files, std::size_t index) {
  algorithms_ = algorithms_ | files[index].Lines.Wanted;
  byValue_.emplace(files[index].Lines.Lines.front().Hex, index);
}

std::optional<std::size_t> MissingFiles::FoundIn(const HashTask& task,
                                                 const std::vector<ListedFile>& files) const {
  std::optional<std::size_t> first;
  for (const AlgorithmInfo& info : Algorithms) {
    if (!algorithms_.Has(info.Id)) continue;
    const auto [from, to] =
        byValue_.equal_range(ValueText(task.Results, task.Others, info.Id, LetterCase::Small));
    for (auto it = from; it != to; ++it) {
      const ListedFile& file = files[it->second];
      // MatchingAlgorithm alone says they match.
      if (file.Now == CheckStatus::Missing && AllMatch(file.Lines.Lines, task) &&
          (!first || it->second < *first))
        first = it->second;
    }
  }
  return first;
}
