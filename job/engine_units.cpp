#include "job/engine_units.h"

#include <algorithm>

#include "digest/joint_front.h"
#include "digest/paths/path_table.h"

namespace {

template <Algorithm A>
void AddOne(EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
  Engine<A>::Add(contexts.Of<A>(), data, length);
}

constexpr auto kSingleUnits = [] {
  std::array<EngineUnit, AlgorithmCount> units{};
  ForEachAlgorithm([&](auto a) { units[IndexOf(a())] = {{a()}, AddOne<a()>}; });
  return units;
}();

// Joint units: one for each joint kernel, in the paths' order, each taken
// where it saves the most time (EngineUnits).
constexpr auto kJointUnits = [] {
  std::array<EngineUnit, JointKernelCount> units{};
  std::size_t i = 0;
  ForEachKernel<JointKernels>([&](auto k) {
    using K = typename decltype(k)::type;
    units[i++] = {K::Members, JointAdd<K>};
  });
  return units;
}();

// The time a joint unit saves over its members run one by one.
double Saving(const EngineUnit& joint) {
  double alone = 0;
  for (const EngineUnit& single : kSingleUnits) {
    if (joint.Members.Contains(single.Members)) alone += CostPerByte(single.Members);
  }
  return alone - CostPerByte(joint.Members);
}

}  // namespace

std::span<const EngineUnit> JointUnits() { return kJointUnits; }

std::string NameOf(AlgorithmSet members) {
  std::string name;
  for (const AlgorithmInfo& info : Algorithms) {
    if (!members.Has(info.Id)) continue;
    if (!name.empty()) name += '+';
    name += info.Caption;
  }
  return name;
}

EngineUnits::EngineUnits(AlgorithmSet wanted) {
  AlgorithmSet covered;
  const auto fits = [&](const EngineUnit& unit) {
    return wanted.Contains(unit.Members) && !covered.Overlaps(unit.Members);
  };
  const auto take = [&](const EngineUnit& unit) {
    units_[static_cast<std::size_t>(count_++)] = unit;
    covered = covered | unit.Members;
  };
  for (;;) {
    const EngineUnit* best = nullptr;
    for (const EngineUnit& joint : kJointUnits) {
      if (!fits(joint) || UnitPath(joint.Members) == EnginePath::OneByOne) continue;
      if (Saving(joint) > (best == nullptr ? 0.0 : Saving(*best))) best = &joint;
    }
    if (best == nullptr) break;
    take(*best);
  }
  for (const EngineUnit& unit : kSingleUnits) {
    if (fits(unit)) take(unit);
  }
  std::stable_sort(units_.begin(), units_.begin() + count_,
                   [](const EngineUnit& a, const EngineUnit& b) {
                     return CostPerByte(a.Members) > CostPerByte(b.Members);
                   });
}
