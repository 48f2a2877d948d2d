#include "support/path_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <numeric>

#include "digest/paths/path_table.h"

namespace path_sweep {

namespace {

constexpr unsigned kSubsets = 1u << CpuFeatureNames.size();

// The features whose bits are set in mask, or nothing when this processor
// (as the environment leaves it) lacks one of them.
bool FeaturesOf(unsigned mask, CpuFeatures& features) {
  features = {};
  for (std::size_t i = 0; i < CpuFeatureNames.size(); ++i) {
    if ((mask >> i & 1u) == 0) continue;
    const auto flag = CpuFeatureNames[i].Flag;
    if (!(Cpu().*flag)) return false;
    features.*flag = true;
  }
  return true;
}

std::string NameOf(unsigned mask) {
  std::string name;
  for (std::size_t i = 0; i < CpuFeatureNames.size(); ++i) {
    if ((mask >> i & 1u) == 0) continue;
    if (!name.empty()) name += ", ";
    name += CpuFeatureNames[i].Name;
  }
  return name.empty() ? "no features" : name;
}

// What members run on in table: their engines' paths and those of the
// joint kernels made of them.
std::vector<EnginePath> PathsOf(AlgorithmSet members, const PathTable& table) {
  std::vector<EnginePath> paths;
  for (const AlgorithmInfo& info : Algorithms) {
    if (members.Has(info.Id)) paths.push_back(table.Engines[IndexOf(info.Id)]);
  }
  for (std::size_t i = 0; i < JointKernelCount; ++i) {
    if (members.Contains(JointKernelMembers[i])) paths.push_back(table.Joints[i]);
  }
  return paths;
}

}  // namespace

std::vector<Choice> DistinctChoices(AlgorithmSet members) {
  std::vector<unsigned> masks(kSubsets);
  std::iota(masks.begin(), masks.end(), 0u);
  std::stable_sort(masks.begin(), masks.end(),
                   [](unsigned a, unsigned b) { return std::popcount(a) < std::popcount(b); });
  std::vector<Choice> choices;
  std::vector<std::vector<EnginePath>> seen;
  for (unsigned mask : masks) {
    CpuFeatures features;
    if (!FeaturesOf(mask, features)) continue;
    std::vector<EnginePath> paths = PathsOf(members, ChoosePaths(features));
    if (std::find(seen.begin(), seen.end(), paths) != seen.end()) continue;
    seen.push_back(std::move(paths));
    choices.push_back({features, NameOf(mask)});
  }
  return choices;
}

void ForEachChoice(AlgorithmSet members, const std::function<void()>& check) {
  for (const Choice& choice : DistinctChoices(members)) {
    SCOPED_TRACE("paths chosen for " + choice.Name);
    const ScopedPaths paths(choice.Features);
    check();
  }
}

}  // namespace path_sweep
