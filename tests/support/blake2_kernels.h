#pragma once

// The distinct BLAKE2b or BLAKE2s kernels the path table picks from subsets
// of this processor's features, so that one test run checks them all.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "digest/kernels/blake2_variants.h"
#include "digest/paths/path_table.h"
#include "support/path_sweep.h"

namespace blake2_kernels {

template <typename Variant>
struct Kernels {
  Blake2Blocks<Variant> Blocks;
  Blake2Last<Variant> Last;
  bool operator==(const Kernels&) const = default;
};

template <typename Variant>
Kernels<Variant> Of(const KernelSet& k) {
  if constexpr (std::is_same_v<Variant, Blake2b>) {
    return {k.Blake2bBlocks, k.Blake2bLast};
  } else {
    return {k.Blake2sBlocks, k.Blake2sLast};
  }
}

// The distinct kernels, each with the fewest features that lead to it, the
// portable ones first.
template <typename Variant>
std::vector<std::pair<path_sweep::Choice, Kernels<Variant>>> DistinctChoices() {
  std::vector<std::pair<path_sweep::Choice, Kernels<Variant>>> choices;
  for (path_sweep::Choice& subset : path_sweep::EverySubset()) {
    const Kernels<Variant> kernels = Of<Variant>(ChoosePaths(subset.Features).Kernels);
    const bool seen = std::any_of(choices.begin(), choices.end(),
                                  [&](const auto& choice) { return choice.second == kernels; });
    if (!seen) choices.emplace_back(std::move(subset), kernels);
  }
  return choices;
}

// Runs check() with the engines on each distinct kernel in turn, the choice
// named in any failure.
template <typename Variant>
void ForEachChoice(const std::function<void()>& check) {
  for (const auto& [choice, kernels] : DistinctChoices<Variant>()) {
    SCOPED_TRACE("kernels chosen for " + choice.Name);
    const ScopedPaths paths(choice.Features);
    check();
  }
}

}  // namespace blake2_kernels
