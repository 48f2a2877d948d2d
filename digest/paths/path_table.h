#pragma once

// Which way each kernel runs on this processor, and the path that names it.
// ChoosePaths, the one choice, makes the table from a set of processor
// features and the kernels' descriptions (kernel_choices.h): every kernel
// takes the last of its ways the processor can run. The engines call the
// kernels of Paths(); whoever reports or plans by speed asks PathOf,
// UnitPath and CostPerByte.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "digest/algorithms.h"
#include "digest/paths/cpu_features.h"
#include "digest/paths/engine_path.h"
#include "digest/paths/kernel_choices.h"

// The place in EngineKernels of the kernel that runs algorithm A.
template <Algorithm A>
constexpr std::size_t EngineKernelIndex() {
  std::size_t index = 0, found = 0;
  ForEachKernel<EngineKernels>([&](auto k) {
    if (decltype(k)::type::Members.Has(A)) found = index;
    ++index;
  });
  return found;
}

template <Algorithm A>
using EngineKernelOf = std::tuple_element_t<EngineKernelIndex<A>(), EngineKernels>;

// The members of each joint kernel, in JointKernels' order.
inline constexpr std::array<AlgorithmSet, JointKernelCount> JointKernelMembers = [] {
  std::array<AlgorithmSet, JointKernelCount> members{};
  std::size_t i = 0;
  ForEachKernel<JointKernels>([&](auto k) { members[i++] = decltype(k)::type::Members; });
  return members;
}();

class PathTable {
 public:
  explicit PathTable(const CpuFeatures& cpu);

  // The function K (a description of kernel_choices.h) runs on; null for a
  // joint kernel with no way on these features.
  template <typename K>
  typename K::Function Kernel() const {
    if constexpr (K::Joint) {
      return std::get<KernelIndex<K, JointKernels>()>(joints_);
    } else {
      return std::get<KernelIndex<K, EngineKernels>()>(engines_);
    }
  }
  template <Algorithm A>
  typename EngineKernelOf<A>::Function KernelOf() const {
    return Kernel<EngineKernelOf<A>>();
  }

  // Each algorithm's path and cost alone; each joint kernel's, in
  // JointKernels' order (OneByOne, and its members' costs together, where it
  // has no way).
  std::array<EnginePath, AlgorithmCount> Engines{};
  std::array<EnginePath, JointKernelCount> Joints{};
  std::array<double, AlgorithmCount> EngineCosts{};
  std::array<double, JointKernelCount> JointCosts{};

 private:
  template <typename List>
  struct Functions;
  template <typename... K>
  struct Functions<std::tuple<K...>> {
    using Type = std::tuple<typename K::Function...>;
  };
  typename Functions<EngineKernels>::Type engines_{};
  typename Functions<JointKernels>::Type joints_{};
};

// The paths a processor with these features takes.
PathTable ChoosePaths(const CpuFeatures& cpu);

// The paths the engines take: this processor's (Cpu()), or a ScopedPaths'.
const PathTable& Paths();

EnginePath PathOf(Algorithm algorithm);

// The path a unit of members runs on: its one engine's, or the joint
// kernel's whose members they are (OneByOne for any other set).
EnginePath UnitPath(AlgorithmSet members);

// Nanoseconds per byte of members run as one unit (one engine, or a joint
// kernel's members together) on UnitPath(members); of any other set, its
// members' one after another.
double CostPerByte(AlgorithmSet members);

// A hook for tests and measurements: while one lives, the engines take the
// paths chosen for features, which this processor must have. One at a time,
// made and ended while no engine runs.
class ScopedPaths {
 public:
  explicit ScopedPaths(const CpuFeatures& features);
  ~ScopedPaths();
  ScopedPaths(const ScopedPaths&) = delete;
  ScopedPaths& operator=(const ScopedPaths&) = delete;

 private:
  PathTable table_;
  const PathTable* previous_;
};
