#pragma once

// The shape of one kernel's description (digest/paths/kernel_choices.h
// holds them all): which engines it runs, alone or together, and each way it
// can run: its path, what the processor needs for it, the function and what
// it costs per byte. The ways are written narrowest first, each outrunning
// those before it; the path table takes the last one the processor can run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "digest/algorithms.h"
#include "digest/paths/cpu_features.h"
#include "digest/paths/engine_path.h"

template <typename Function>
struct KernelChoice {
  EnginePath Path;
  bool (*Runs)(const CpuFeatures& cpu);  // whether the processor has what it needs
  Function Kernel;
  // Nanoseconds per byte of each unit the kernel runs, measured with the
  // engine benchmark (script/bench engines, with the features switched off
  // in turn; the least of interleaved runs, as the machine is shared);
  // remeasure when a kernel changes speed.
  double NsPerByte;
};

// Whether the processor has every feature named; Has<> is every processor.
template <bool CpuFeatures::*... Features>
constexpr bool Has(const CpuFeatures& cpu) {
  return (... && (cpu.*Features));
}

// The kernel of one or more engines, each run alone on it. A description
// derives from this and adds `static constexpr std::array Choices`, whose
// first way runs everywhere.
template <typename KernelFunction, Algorithm... Engines>
struct EngineKernel {
  using Function = KernelFunction;
  using Choice = KernelChoice<Function>;
  static constexpr AlgorithmSet Members{Engines...};
  static constexpr bool Joint = false;
};

// An engine's chaining state as its compressions take it.
template <Algorithm A>
using ChainingValue = std::conditional_t<InfoOf(A).State.Bits == 64, std::uint64_t,
                                         std::uint32_t>[InfoOf(A).State.Count];

// Engines compressed together over the same blocks of Block bytes, each
// member's chaining value in the table's order. A description derives from
// this and adds `static constexpr std::array Choices`; where none runs, the
// members run one after another.
template <std::uint32_t Block, Algorithm... Engines>
struct JointKernel {
  using Function = void (*)(ChainingValue<Engines>&..., const std::uint8_t* blocks,
                            std::size_t count);
  using Choice = KernelChoice<Function>;
  static constexpr AlgorithmSet Members{Engines...};
  static constexpr bool Joint = true;
  static constexpr std::uint32_t BlockBytes = Block;
};

// Calls visit(std::type_identity<K>{}) for every description K of List (a
// std::tuple of them), in order.
template <typename List, typename Visit>
constexpr void ForEachKernel(Visit&& visit) {
  [&]<typename... K>(std::type_identity<std::tuple<K...>>) {
    (visit(std::type_identity<K>{}), ...);
  }(std::type_identity<List>{});
}

// The place of K in List.
template <typename K, typename List>
constexpr std::size_t KernelIndex() {
  std::size_t index = 0, found = std::tuple_size_v<List>;
  ForEachKernel<List>([&](auto k) {
    if (std::is_same_v<typename decltype(k)::type, K>) found = index;
    ++index;
  });
  return found;
}

// Whether a description's ways are sound: the first runs everywhere where
// it must, and each costs no more than the ones before it.
template <typename K>
constexpr bool WellOrdered() {
  const auto& choices = K::Choices;
  if (!K::Joint && !choices.front().Runs(CpuFeatures{})) return false;
  for (std::size_t i = 1; i < choices.size(); ++i) {
    if (choices[i].NsPerByte > choices[i - 1].NsPerByte) return false;
  }
  return true;
}
