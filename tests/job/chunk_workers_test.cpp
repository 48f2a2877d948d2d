// Spreading a chunk over threads must not change a single value.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "digest/paths/path_table.h"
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
      EXPECT_GE(CostPerByte(units[i - 1].Members), CostPerByte(units[i].Members));
  }
}

// Chunks below and above the size worth splitting, an empty one among them,
// from several threads at once, as jobs of many files feed them.
TEST(ChunkWorkers, AnyNumberOfCoresAndFeedersGivesTheReferenceValues) {
  std::mt19937_64 rng(7);
  const std::size_t big = ChunkWorkers::kSplitMinimum + 12345;
  const oracle::Bytes message = oracle::RandomBytes(rng, 1000 + big);
  for (int cores : {1, 2, 3, 16}) {
    ChunkWorkers workers(cores);
    const auto feed = [&](HashResults& results) {
      DigestEngines engines;
      engines.Start();
      workers.Add(engines, message.data(), 1000);
      workers.Add(engines, message.data() + 1000, 0);
      workers.Add(engines, message.data() + 1000, static_cast<std::uint32_t>(big));
      OtherValues others;
      engines.Finish(results, others);
      results.HashDone = true;
    };
    HashResults results[3];
    {
      std::jthread first(feed, std::ref(results[0])), second(feed, std::ref(results[1]));
      feed(results[2]);
    }
    for (const HashResults& each : results)
      EXPECT_EQ(jobtest::Values(each), jobtest::ReferenceValues(message)) << cores << " cores";
  }
}

// Side work beside a chunk runs once, whichever thread takes it, and every
// unit still gets the whole chunk: with no unit, one unit (a helper reads
// while the caller hashes) and all nine.
TEST(ChunkWorkers, SideWorkRunsOnceBesideTheUnits) {
  std::mt19937_64 rng(11);
  const oracle::Bytes message = oracle::RandomBytes(rng, 3 * ChunkWorkers::kSplitMinimum + 77);
  const std::vector<std::string> reference = jobtest::ReferenceValues(message);
  const AlgorithmSet wantedSets[] = {{}, {Algorithm::Sha256}, AlgorithmSet::All()};
  for (const AlgorithmSet wanted : wantedSets) {
    for (int cores : {1, 2, 16}) {
      ChunkWorkers workers(cores);
      DigestEngines engines;
      engines.Start(wanted);
      int sideRuns = 0;
      const std::uint32_t piece = ChunkWorkers::kSplitMinimum;
      for (std::size_t at = 0; at < message.size(); at += piece) {
        const auto length =
            static_cast<std::uint32_t>(std::min<std::size_t>(piece, message.size() - at));
        workers.AddWhile(engines, message.data() + at, length, [&] { ++sideRuns; });
      }
      HashResults results;
      OtherValues others;
      engines.Finish(results, others);
      results.HashDone = true;
      EXPECT_EQ(sideRuns, 4) << cores << " cores";
      const std::vector<std::string> values = jobtest::Values(results);
      for (int row = 0; row < RowCount; ++row) {
        if (!wanted.Has(ResultRows[row].Id)) continue;
        EXPECT_EQ(values[row], reference[row])
            << ResultRows[row].Caption << ", " << cores << " cores";
      }
    }
  }
}

}  // namespace
