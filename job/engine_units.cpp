#include "job/engine_units.h"

#include <algorithm>
#include <iterator>

#include "digest/paths/path_table.h"
#include "digest/paths/unit_costs.h"
#include "digest/stitched.h"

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
constexpr EngineUnit kJointUnits[] = {
    {MembersOf(JointKernel::Md5Sha),
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Md5ShaAdd(data, length, contexts.Of<Algorithm::Md5>(), contexts.Of<Algorithm::Sha1>(),
                 contexts.Of<Algorithm::Sha224>(), contexts.Of<Algorithm::Sha256>(),
                 contexts.Of<Algorithm::Sha384>(), contexts.Of<Algorithm::Sha512>());
     }},
    {MembersOf(JointKernel::Ripemd160Whirlpool),
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Ripemd160WhirlpoolAdd(data, length, contexts.Of<Algorithm::Ripemd160>(),
                             contexts.Of<Algorithm::Whirlpool>());
     }},
    {MembersOf(JointKernel::Md5Ripemd160),
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Md5Ripemd160Add(data, length, contexts.Of<Algorithm::Md5>(),
                       contexts.Of<Algorithm::Ripemd160>());
     }},
    {MembersOf(JointKernel::Sha224Sha256),
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Sha2AddPair(data, length, contexts.Of<Algorithm::Sha224>(),
                   contexts.Of<Algorithm::Sha256>());
     }},
    {MembersOf(JointKernel::Sha384Sha512),
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Sha2AddPair(data, length, contexts.Of<Algorithm::Sha384>(),
                   contexts.Of<Algorithm::Sha512>());
     }},
};

static_assert([] {
  if (std::size(kJointUnits) != JointKernels.size()) return false;
  for (std::size_t i = 0; i < JointKernels.size(); ++i) {
    if (!(kJointUnits[i].Members == JointKernels[i].Members)) return false;
  }
  return true;
}());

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
