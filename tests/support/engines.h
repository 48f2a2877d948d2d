#pragma once

// Every digest engine behind one shape, so that a test can run the same
// checks (vectors, random splits, oracle comparison) over all of them.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/oracle.h"

namespace engines {

struct Engine {
  std::string name;         // as our result list shows it, e.g. "SHA-256"
  std::string opensslName;  // the oracle's name for it; empty for CRC-32
  // Feeds message in the given pieces (which add up to its size) and returns
  // the digest bytes; CRC-32 returns its value most significant byte first.
  oracle::Bytes (*digest)(const oracle::Bytes& message, const std::vector<std::size_t>& pieces);
};

// Names the engine in test output instead of dumping its bytes.
inline void PrintTo(const Engine& engine, std::ostream* os) { *os << engine.name; }

// The nine engines in result-list order: CRC32, MD5, SHA-1, SHA-224,
// SHA-256, SHA-384, SHA-512, RIPEMD-160, WHIRLPOOL.
const std::vector<Engine>& All();
const Engine& ByName(const std::string& name);

// The digest of message fed in one piece.
oracle::Bytes OneShot(const Engine& engine, const oracle::Bytes& message);

// The engine's name as a test name can hold it ("SHA256").
std::string TestName(const testing::TestParamInfo<Engine>& info);

// The independent reference value for the same message.
oracle::Bytes Reference(const Engine& engine, const oracle::Bytes& message);

}  // namespace engines
