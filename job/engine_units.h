#pragma once

// The pieces of work a chunk is fed to. A unit advances one algorithm's
// context, or several algorithms' contexts that run faster together over the
// same bytes (digest/paths/kernel_choices.h, digest/joint_front.h). Distinct units touch distinct
// contexts, so they may run on distinct threads.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "digest/algorithms.h"
#include "digest/engine.h"

struct EngineUnit {
  AlgorithmSet Members;
  void (*Add)(EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length);
};

// The units that together run exactly the wanted algorithms: joint units
// where all their members are wanted and the paths run them jointly, those
// that save the most time first, and single ones for the rest. Costliest
// first, by their time per byte on the paths the engines take (CostPerByte,
// digest/paths/path_table.h), so that threads taking them in this order end a
// chunk close together.
class EngineUnits {
 public:
  explicit EngineUnits(AlgorithmSet wanted);

  const EngineUnit* begin() const { return units_.data(); }
  const EngineUnit* end() const { return units_.data() + count_; }
  int Count() const { return count_; }
  const EngineUnit& operator[](int i) const { return units_[static_cast<std::size_t>(i)]; }

 private:
  std::array<EngineUnit, AlgorithmCount> units_{};
  int count_ = 0;
};

// The units that run several algorithms together, one for each joint
// kernel, each tried before the single units of its members; some run
// jointly only on some processors.
std::span<const EngineUnit> JointUnits();

// "MD5+RIPEMD-160": the members' captions in the table's order.
std::string NameOf(AlgorithmSet members);
