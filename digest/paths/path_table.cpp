#include "digest/paths/path_table.h"

PathTable::PathTable(const CpuFeatures& cpu) {
  ForEachKernel<EngineKernels>([&](auto k) {
    using K = typename decltype(k)::type;
    for (const auto& choice : K::Choices) {
      if (!choice.Runs(cpu)) continue;
      std::get<KernelIndex<K, EngineKernels>()>(engines_) = choice.Kernel;
      for (const AlgorithmInfo& info : Algorithms) {
        if (!K::Members.Has(info.Id)) continue;
        Engines[IndexOf(info.Id)] = choice.Path;
        EngineCosts[IndexOf(info.Id)] = choice.NsPerByte;
      }
    }
  });
  // After the engines: a joint kernel with no way costs its members' time.
  std::size_t joint = 0;
  ForEachKernel<JointKernels>([&](auto k) {
    using K = typename decltype(k)::type;
    Joints[joint] = EnginePath::OneByOne;
    JointCosts[joint] = 0;
    for (const AlgorithmInfo& info : Algorithms) {
      if (K::Members.Has(info.Id)) JointCosts[joint] += EngineCosts[IndexOf(info.Id)];
    }
    for (const auto& choice : K::Choices) {
      if (!choice.Runs(cpu)) continue;
      std::get<KernelIndex<K, JointKernels>()>(joints_) = choice.Kernel;
      Joints[joint] = choice.Path;
      JointCosts[joint] = choice.NsPerByte;
    }
    ++joint;
  });
}

PathTable ChoosePaths(const CpuFeatures& cpu) { return PathTable(cpu); }

namespace {

const PathTable* overridden = nullptr;

const PathTable& Detected() {
  static const PathTable table(Cpu());
  return table;
}

}  // namespace

const PathTable& Paths() { return overridden != nullptr ? *overridden : Detected(); }

EnginePath PathOf(Algorithm algorithm) { return Paths().Engines[IndexOf(algorithm)]; }

EnginePath UnitPath(AlgorithmSet members) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (members == AlgorithmSet{info.Id}) return PathOf(info.Id);
  }
  for (std::size_t i = 0; i < JointKernelCount; ++i) {
    if (members == JointKernelMembers[i]) return Paths().Joints[i];
  }
  return EnginePath::OneByOne;
}

double CostPerByte(AlgorithmSet members) {
  const PathTable& paths = Paths();
  for (std::size_t i = 0; i < JointKernelCount; ++i) {
    if (members == JointKernelMembers[i]) return paths.JointCosts[i];
  }
  double cost = 0;
  for (const AlgorithmInfo& info : Algorithms) {
    if (members.Has(info.Id)) cost += paths.EngineCosts[IndexOf(info.Id)];
  }
  return cost;
}

ScopedPaths::ScopedPaths(const CpuFeatures& features)
    : table_(ChoosePaths(features)), previous_(overridden) {
  overridden = &table_;
}

ScopedPaths::~ScopedPaths() { overridden = previous_; }
