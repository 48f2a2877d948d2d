// The job's joint units leave every member's context exactly as the
// member's own Adds of the same pieces would: counts, chaining values and
// pending bytes alike, on every choice of paths this processor (as the
// environment leaves it) offers them. Bytes of a buffer past its pending
// ones are stale by contract, and Finish writes every byte it reads, so the
// two contexts are compared once finished. Their digests are checked
// against the oracle in differential_test.cpp.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "digest/engine.h"
#include "job/engine_units.h"
#include "support/oracle.h"
#include "support/path_sweep.h"

namespace {

TEST(JointUnits, LeaveEveryContextAsTheEnginesOwnAddsWould) {
  for (const EngineUnit& unit : JointUnits()) {
    path_sweep::ForEachChoice(unit.Members, [&] {
      std::mt19937_64 rng(0x7017);
      for (int round = 0; round < 100; ++round) {
        const oracle::Bytes message = oracle::RandomBytes(rng, rng() % 3000);
        const std::vector<std::size_t> pieces = oracle::RandomSplit(rng, message.size());
        // Value-initialised, so that bytes no Add writes compare equal.
        EngineContexts joint{};
        EngineContexts alone{};
        ForEachAlgorithm([&](auto a) {
          if (!unit.Members.Has(a())) return;
          StartEngine<a()>(joint.Of<a()>());
          StartEngine<a()>(alone.Of<a()>());
        });
        std::size_t offset = 0;
        for (std::size_t piece : pieces) {
          const std::uint8_t* data = message.data() + offset;
          const auto length = static_cast<std::uint32_t>(piece);
          unit.Add(joint, data, length);
          ForEachAlgorithm([&](auto a) {
            if (unit.Members.Has(a())) Engine<a()>::Add(alone.Of<a()>(), data, length);
          });
          offset += piece;
        }
        ForEachAlgorithm([&](auto a) {
          if (!unit.Members.Has(a())) return;
          std::uint8_t digests[2][MaxDigestBytes] = {};
          Engine<a()>::Finish(joint.Of<a()>(), digests[0]);
          Engine<a()>::Finish(alone.Of<a()>(), digests[1]);
          EXPECT_EQ(std::memcmp(digests[0], digests[1], sizeof digests[0]), 0);
          // Both were value-initialised, so their padding is zero alike.
          // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
          EXPECT_EQ(std::memcmp(&joint.Of<a()>(), &alone.Of<a()>(), sizeof(joint.Of<a()>())), 0)
              << InfoOf(a()).Caption << " in a unit of " << unit.Members.Count() << ", "
              << message.size() << " bytes";
        });
      }
    });
  }
}

}  // namespace
