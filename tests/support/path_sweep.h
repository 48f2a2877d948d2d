#pragma once

// Every choice of paths this processor can run an engine or a joint unit on,
// so that one test run checks them all: the path table is built for each
// subset of the processor's features (digest/paths/path_table.h), and each
// distinct set of paths the members and their joint kernels take is kept
// once.

#include <functional>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "digest/paths/cpu_features.h"

namespace path_sweep {

struct Choice {
  CpuFeatures Features;  // the fewest features that lead to these paths
  std::string Name;      // "sha, avx2"; "no features"
};

// The distinct choices for members, the one with no features first.
std::vector<Choice> DistinctChoices(AlgorithmSet members);

// Runs check() on each of the distinct choices for members in turn, the
// engines taking its paths, with the choice named in any failure.
void ForEachChoice(AlgorithmSet members, const std::function<void()>& check);

}  // namespace path_sweep
