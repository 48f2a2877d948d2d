#include "job/engine_units.h"

#include <algorithm>

#include "digest/engine_paths.h"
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

// Joint units: the algorithms that run faster together than one by one,
// each taken where it saves the most time (EngineUnits).
constexpr EngineUnit kJointUnits[] = {
    {{Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha224, Algorithm::Sha256, Algorithm::Sha384,
      Algorithm::Sha512},
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Md5ShaAdd(data, length, contexts.Of<Algorithm::Md5>(), contexts.Of<Algorithm::Sha1>(),
                 contexts.Of<Algorithm::Sha224>(), contexts.Of<Algorithm::Sha256>(),
                 contexts.Of<Algorithm::Sha384>(), contexts.Of<Algorithm::Sha512>());
     },
     Md5ShaStitched},
    {{Algorithm::Ripemd160, Algorithm::Whirlpool},
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Ripemd160WhirlpoolAdd(data, length, contexts.Of<Algorithm::Ripemd160>(),
                             contexts.Of<Algorithm::Whirlpool>());
     },
     Ripemd160WhirlpoolStitched},
    {{Algorithm::Md5, Algorithm::Ripemd160},
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Md5Ripemd160Add(data, length, contexts.Of<Algorithm::Md5>(),
                       contexts.Of<Algorithm::Ripemd160>());
     }},
    {{Algorithm::Sha224, Algorithm::Sha256},
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Sha2AddPair(data, length, contexts.Of<Algorithm::Sha224>(),
                   contexts.Of<Algorithm::Sha256>());
     }},
    {{Algorithm::Sha384, Algorithm::Sha512},
     [](EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
       Sha2AddPair(data, length, contexts.Of<Algorithm::Sha384>(),
                   contexts.Of<Algorithm::Sha512>());
     }},
};

// Measured with the engine benchmark (script/bench engines, with the
// features switched off in turn; the least of interleaved runs, as the
// machine is shared); remeasure here when an engine changes speed. A unit's
// cost is read for the path its last member takes, which for every joint
// unit is the path that decides how it runs.
struct MeasuredCost {
  AlgorithmSet Members;
  EnginePath Path;
  double NsPerByte;
};

constexpr MeasuredCost kCosts[] = {
    {{Algorithm::Crc32}, EnginePath::Portable, 2.3},
    {{Algorithm::Crc32}, EnginePath::Pclmul, 0.08},
    {{Algorithm::Crc32}, EnginePath::Vpclmul, 0.03},
    {{Algorithm::Md5}, EnginePath::Portable, 1.4},
    {{Algorithm::Sha1}, EnginePath::Portable, 1.1},
    {{Algorithm::Sha1}, EnginePath::ShaNi, 0.57},
    {{Algorithm::Sha224}, EnginePath::Portable, 2.45},
    {{Algorithm::Sha224}, EnginePath::ShaNi, 0.6},
    {{Algorithm::Sha256}, EnginePath::Portable, 2.45},
    {{Algorithm::Sha256}, EnginePath::ShaNi, 0.6},
    {{Algorithm::Sha224, Algorithm::Sha256}, EnginePath::Portable, 4.9},
    {{Algorithm::Sha224, Algorithm::Sha256}, EnginePath::ShaNi, 0.78},
    {{Algorithm::Sha384}, EnginePath::Portable, 1.6},
    {{Algorithm::Sha384}, EnginePath::Avx2, 1.37},
    {{Algorithm::Sha384}, EnginePath::Avx512, 1.12},
    {{Algorithm::Sha512}, EnginePath::Portable, 1.6},
    {{Algorithm::Sha512}, EnginePath::Avx2, 1.37},
    {{Algorithm::Sha512}, EnginePath::Avx512, 1.12},
    {{Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Portable, 3.16},
    {{Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Avx2, 2.26},
    {{Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Avx512, 2.0},
    {{Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha224, Algorithm::Sha256, Algorithm::Sha384,
      Algorithm::Sha512},
     EnginePath::Avx512,
     1.93},
    {{Algorithm::Ripemd160}, EnginePath::Portable, 1.75},
    {{Algorithm::Md5, Algorithm::Ripemd160}, EnginePath::Portable, 1.85},
    {{Algorithm::Whirlpool}, EnginePath::Portable, 4.5},
    {{Algorithm::Whirlpool}, EnginePath::Avx512Gfni, 1.36},
    {{Algorithm::Ripemd160, Algorithm::Whirlpool}, EnginePath::Avx512Gfni, 2.36},
};

Algorithm LastMember(AlgorithmSet members) {
  Algorithm last = Algorithm::Crc32;
  for (const AlgorithmInfo& info : Algorithms) {
    if (members.Has(info.Id)) last = info.Id;
  }
  return last;
}

// The time a joint unit saves over its members run one by one.
double Saving(const EngineUnit& joint) {
  double alone = 0;
  for (const EngineUnit& single : kSingleUnits) {
    if (joint.Members.Contains(single.Members)) alone += CostPerByte(single);
  }
  return alone - CostPerByte(joint);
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

double CostPerByte(const EngineUnit& unit) {
  const EnginePath path = PathOf(LastMember(unit.Members));
  for (const MeasuredCost& cost : kCosts) {
    if (cost.Members == unit.Members && cost.Path == path) return cost.NsPerByte;
  }
  return 1.0;  // unmeasured: somewhere in the middle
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
      if (!fits(joint) || (joint.RunsJointly != nullptr && !joint.RunsJointly())) continue;
      if (Saving(joint) > (best == nullptr ? 0.0 : Saving(*best))) best = &joint;
    }
    if (best == nullptr) break;
    take(*best);
  }
  for (const EngineUnit& unit : kSingleUnits) {
    if (fits(unit)) take(unit);
  }
  std::stable_sort(
      units_.begin(), units_.begin() + count_,
      [](const EngineUnit& a, const EngineUnit& b) { return CostPerByte(a) > CostPerByte(b); });
}
