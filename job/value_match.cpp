#include "job/value_match.h"

#include "digest/algorithm_names.h"

std::optional<Algorithm> MatchingAlgorithm(const HashResults& results, const OtherValues& others,
                                           AlgorithmSet candidates, std::string_view expectedHex) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (!candidates.Has(info.Id)) continue;
    const std::string value = ValueText(results, others, info.Id, LetterCase::Small);
    if (!value.empty() && SameLetters(value, expectedHex)) return info.Id;
  }
  return std::nullopt;
}
