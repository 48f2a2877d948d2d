#pragma once

// Every digest engine behind one shape that takes a whole message, so that a
// test can run the same checks (vectors, random splits, oracle comparison)
// over all of them.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digest/algorithms.h"
#include "support/oracle.h"

namespace engines {

struct Engine {
  Algorithm id;
  std::string name;  // as the result list shows it, e.g. "SHA-256"
  // Feeds message in the given pieces (which add up to its size) and returns
  // the digest bytes; CRC-32 returns its value most significant byte first.
  oracle::Bytes (*digest)(const oracle::Bytes& message, const std::vector<std::size_t>& pieces);
};

// Names the engine in test output instead of dumping its bytes.
inline void PrintTo(const Engine& engine, std::ostream* os) { *os << engine.name; }

// The nine engines in result-list order.
const std::vector<Engine>& All();
const Engine& Of(Algorithm algorithm);

// The digest of message fed in one piece.
oracle::Bytes OneShot(const Engine& engine, const oracle::Bytes& message);

// The engine's name as a test name can hold it ("SHA256").
std::string TestName(const testing::TestParamInfo<Engine>& info);

// The independent reference value for the same message: zlib's CRC-32 (most
// significant byte first) or OpenSSL's digest.
oracle::Bytes Reference(Algorithm algorithm, const oracle::Bytes& message);
inline oracle::Bytes Reference(const Engine& engine, const oracle::Bytes& message) {
  return Reference(engine.id, message);
}

}  // namespace engines
