// Spreading a chunk over threads must not change a single value.

#include <gtest/gtest.h>

#include "job/chunk_workers.h"
#include "job_fixture.h"

namespace {

// Whatever is wanted, every wanted algorithm runs in exactly one unit, no
// other runs at all, and the costliest units come first.
TEST(EngineUnits, CoverTheWantedAlgorithmsOnceCostliestFirst) {
  const AlgorithmSet cases[] = {
      AlgorithmSet::All(),
      {},
      {Algorithm::Sha256},
      {Algorithm::Sha224, Algorithm::Sha256},
      {Algorithm::Sha384, Algorithm::Md5},
      {Algorithm::Crc32, Algorithm::Whirlpool, Algorithm::Sha512},
      {Algorithm::Md5, Algorithm::Ripemd160},
      {Algorithm::Md5, Algorithm::Ripemd160, Algorithm::Whirlpool},
      {Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha256, Algorithm::Sha512, Algorithm::Ripemd160},
  };
  for (const AlgorithmSet wanted : cases) {
    const EngineUnits units(wanted);
    AlgorithmSet covered;
    for (const EngineUnit& unit : units) {
      EXPECT_FALSE(unit.Members.Empty());
      EXPECT_FALSE(covered.Overlaps(unit.Members));
      covered = covered | unit.Members;
    }
    EXPECT_EQ(covered, wanted) << wanted.Count() << " wanted";
    for (int i = 1; i < units.Count(); ++i)
      EXPECT_GE(CostPerByte(units[i - 1]), CostPerByte(units[i]));
  }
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
    engines.Finish(results.CrcValue, results.DigestSlots);
    results.HashDone = true;
    EXPECT_EQ(jobtest::Values(results), jobtest::ReferenceValues(message)) << cores << " cores";
  }
}

}  // namespace
