#include "job/value_match.h"

#include "digest/algorithm_names.h"

std::optional<Algorithm> MatchingAlgorithm(const HashResults& results, AlgorithmSet candidates,
                                           std::string_view expectedHex) {
  for (const ResultRow& row : ResultRows) {
    if (!candidates.Has(row.Id)) continue;
    const std::string value = RowValueText(results, static_cast<int>(IndexOf(row.Id)));
    if (!value.empty() && SameLetters(value, expectedHex)) return row.Id;
  }
  return std::nullopt;
}
