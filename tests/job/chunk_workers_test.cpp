// Spreading a chunk over threads must not change a single value.

#include <gtest/gtest.h>

#include <set>

#include "job/chunk_workers.h"
#include "job_fixture.h"

namespace {

TEST(UnitsByCost, EveryUnitOnce) {
  const auto units = UnitsByCost();
  EXPECT_EQ(std::set<EngineUnit>(units.begin(), units.end()).size(), units.size());
}

TEST(ChunkWorkers, AnyNumberOfCoresGivesTheReferenceValues) {
  std::mt19937_64 rng(7);
  const oracle::Bytes message = oracle::RandomBytes(rng, 300'000);
  for (int cores : {1, 2, 3, 16}) {
    HashResults results;
    DigestEngines engines;
    engines.Start();
    {
      ChunkWorkers workers(engines, cores);
      // Uneven pieces, an empty one among them, as a job's reads could be.
      workers.Add(message.data(), 1000);
      workers.Add(message.data() + 1000, 0);
      workers.Add(message.data() + 1000, static_cast<std::uint32_t>(message.size() - 1000));
    }
    results.CrcValue = engines.Crc32;
    engines.Finish(results.DigestSlots);
    results.HashDone = true;
    EXPECT_EQ(jobtest::Values(results), jobtest::ReferenceValues(message)) << cores << " cores";
  }
}

}  // namespace
