#include "app/checksum_verdict.h"

#include <algorithm>

#include "job/value_match.h"

namespace {

// Of a line's candidates, those whose values were computed at its length.
AlgorithmSet Computed(const HashResults& results, const OtherValues& others,
                      const ChecksumLine& line) {
  AlgorithmSet computed;
  for (const AlgorithmInfo& info : Algorithms) {
    if (!line.Candidates.Has(info.Id)) continue;
    if (info.InWindow ? results.HashDone : others.Of(info.Id).size() * 2 == line.Hex.size())
      computed.Add(info.Id);
  }
  return computed;
}

void Note(std::string_view name, std::vector<std::string>& names) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

ChecksumVerdict JudgeChecksums(const HashResults& results, const OtherValues& others,
                               const std::vector<ChecksumFileSays>& found) {
  ChecksumVerdict verdict;
  AlgorithmSet anyMatched, anyMismatched;
  for (const ChecksumFileSays& file : found) {
    AlgorithmSet matched, mismatched;
    std::vector<std::string> unchecked = file.Listed.Uncheckable;
    for (const ChecksumLine& line : file.Listed.Lines) {
      const AlgorithmSet computed = Computed(results, others, line);
      if (const std::optional<Algorithm> match =
              MatchingAlgorithm(results, others, computed, line.Hex)) {
        matched.Add(*match);
      } else if (computed.Empty()) {
        for (const AlgorithmInfo& info : Algorithms) {
          if (line.Candidates.Has(info.Id)) Note(info.Caption, unchecked);
        }
      } else {
        mismatched = mismatched | computed;
      }
    }
    anyMatched = anyMatched | matched;
    anyMismatched = anyMismatched | mismatched;

    ChecksumVerdict::Outcome said = ChecksumVerdict::Outcome::NotListed;
    if (!mismatched.Empty()) {
      said = ChecksumVerdict::Outcome::Mismatch;
    } else if (!matched.Empty()) {
      said = ChecksumVerdict::Outcome::Match;
    } else if (!unchecked.empty()) {
      said = ChecksumVerdict::Outcome::Uncheckable;
    } else if (file.Listed.ImproperLines > 0) {
      said = ChecksumVerdict::Outcome::LineUnreadable;
    } else if (file.Listed.Unreadable) {
      said = ChecksumVerdict::Outcome::FileUnreadable;
    }
    if (said < verdict.Said) {
      verdict.Said = said;
      verdict.ChecksumFile = file.Path;
      verdict.Algorithms = said == ChecksumVerdict::Outcome::Mismatch ? mismatched : matched;
      verdict.Unchecked = std::move(unchecked);
    }
  }
  for (const ResultRow& row : ResultRows) {
    RowMark& mark = verdict.Marks[IndexOf(row.Id)];
    if (anyMismatched.Has(row.Id)) {
      mark = RowMark::Mismatch;
    } else if (anyMatched.Has(row.Id)) {
      mark = RowMark::Match;
    }
  }
  return verdict;
}

AlgorithmSet AlgorithmsToCompute(const HashResults& results, const OtherValues& others,
                                 const std::vector<ChecksumFileSays>& found,
                                 EngineSettings& settings) {
  AlgorithmSet needed;
  for (const ChecksumFileSays& file : found) {
    for (const ChecksumLine& line : file.Listed.Lines) {
      const AlgorithmSet computed = Computed(results, others, line);
      if (MatchingAlgorithm(results, others, computed, line.Hex)) continue;
      AlgorithmSet beyond;
      for (const AlgorithmInfo& info : Algorithms) {
        if (line.Candidates.Has(info.Id) && !info.InWindow) beyond.Add(info.Id);
      }
      // Two lengths of one algorithm cannot be computed in one read: the
      // first asked is, and the other's line is left unchecked.
      if (!beyond.Empty() && !computed.Contains(beyond) && AskLengths(line, settings))
        needed = needed | beyond;
    }
  }
  return needed;
}
