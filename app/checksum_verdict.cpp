#include "app/checksum_verdict.h"

#include "job/value_match.h"

ChecksumVerdict JudgeChecksums(const HashResults& results,
                               const std::vector<ChecksumFileSays>& found) {
  ChecksumVerdict verdict;
  AlgorithmSet anyMatched, anyMismatched;
  for (const ChecksumFileSays& file : found) {
    AlgorithmSet matched, mismatched;
    for (const ChecksumLine& line : file.Listed.Lines) {
      // The window computes its rows alone: a value of no row's algorithm
      // (a BLAKE2b line) is passed over, neither matched nor mismatched.
      const AlgorithmSet rows = line.Candidates & AlgorithmSet::Window();
      if (rows.Empty()) continue;
      if (const std::optional<Algorithm> match =
              MatchingAlgorithm(results, OtherValues{}, rows, line.Hex)) {
        matched.Add(*match);
      } else {
        mismatched = mismatched | rows;
      }
    }
    anyMatched = anyMatched | matched;
    anyMismatched = anyMismatched | mismatched;

    ChecksumVerdict::Outcome said = ChecksumVerdict::Outcome::NotListed;
    if (!mismatched.Empty()) {
      said = ChecksumVerdict::Outcome::Mismatch;
    } else if (!matched.Empty()) {
      said = ChecksumVerdict::Outcome::Match;
    } else if (file.Listed.ImproperLines > 0) {
      said = ChecksumVerdict::Outcome::LineUnreadable;
    } else if (file.Listed.Unreadable) {
      said = ChecksumVerdict::Outcome::FileUnreadable;
    }
    if (said < verdict.Said) {
      verdict.Said = said;
      verdict.ChecksumFile = file.Path;
      verdict.Algorithms = said == ChecksumVerdict::Outcome::Mismatch ? mismatched : matched;
    }
  }
  for (const AlgorithmInfo& info : Algorithms) {
    RowMark& mark = verdict.Marks[IndexOf(info.Id)];
    if (anyMismatched.Has(info.Id)) {
      mark = RowMark::Mismatch;
    } else if (anyMatched.Has(info.Id)) {
      mark = RowMark::Match;
    }
  }
  return verdict;
}
