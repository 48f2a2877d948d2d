#pragma once

// Python's hashlib as a test-only oracle for digests of any length, which
// OpenSSL's digests (support/oracle.h) give at their full length alone. A
// batch of messages goes to one python3 process.

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/oracle.h"

namespace oracle {

struct SizedMessage {
  std::uint32_t DigestBytes;
  Bytes Message;
};

// hashlib.<function>(message, digest_size=DigestBytes) of each, in order;
// function is "blake2b" or "blake2s". Throws when python3 fails.
std::vector<Bytes> Hashlib(std::string_view function, const std::vector<SizedMessage>& batch);

}  // namespace oracle
