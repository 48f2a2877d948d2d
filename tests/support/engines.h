#pragma once

// Every digest engine, and every joint unit of the job, behind one shape
// that takes a whole message, so that a test can run the same checks
// (vectors, random splits, oracle comparison) over all of them.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digest/algorithms.h"
#include "support/oracle.h"

namespace engines {

struct Engine {
  AlgorithmSet members;  // the algorithm, or the members of a joint unit
  std::string name;      // as the result list shows it, e.g. "SHA-256"; "MD5+RIPEMD-160"
  // Feeds message in the given pieces (which add up to its size) and returns
  // the digest bytes, a joint unit's members' one after another in the
  // table's order; CRC-32 returns its value most significant byte first.
  std::function<oracle::Bytes(const oracle::Bytes& message, const std::vector<std::size_t>& pieces)>
      digest;
};

// Names the engine in test output instead of dumping its bytes.
inline void PrintTo(const Engine& engine, std::ostream* os) { *os << engine.name; }

// Every engine, in the table's order: the window's rows first.
const std::vector<Engine>& All();
const Engine& Of(Algorithm algorithm);

// The job's joint units (job/engine_units.h), each fed through its own Add
// whether or not this processor runs it jointly.
const std::vector<Engine>& JointUnits();

// The digest of message fed in one piece.
oracle::Bytes OneShot(const Engine& engine, const oracle::Bytes& message);

// The engine's name as a test name can hold it ("SHA256").
std::string TestName(const testing::TestParamInfo<Engine>& info);

// The independent reference value for the same message: zlib's CRC-32,
// libxxhash's values, python3-crcmod's CRC-32C and CRC-64/NVME (these most
// significant byte first), cksum's sums beside the message's length, b3sum's
// BLAKE3 or OpenSSL's digest; for a joint unit, its members' one after
// another.
oracle::Bytes Reference(Algorithm algorithm, const oracle::Bytes& message);
// Whether Reference(algorithm) runs a program (b3sum, cksum) where the others
// call a library: too slow to ask for every input of a fuzzer.
bool ReferenceRunsAProgram(Algorithm algorithm);
oracle::Bytes Reference(const Engine& engine, const oracle::Bytes& message);

}  // namespace engines
