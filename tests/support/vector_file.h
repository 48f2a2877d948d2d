#pragma once

// Published known-answer files in the layout NIST's .rsp files and the
// BLAKE2 vectors of python3-cryptography-vectors share: records of
// "Len = BITS", "Msg = HEX" and "MD = HEX" lines.

#include <string>
#include <vector>

#include "support/oracle.h"

namespace oracle {

struct KnownAnswer {
  Bytes Message;  // the first Len bits of Msg (an empty message is written "00")
  Bytes Digest;
};

// Every record of the file; throws when it cannot be read or holds none.
std::vector<KnownAnswer> ReadKnownAnswers(const std::string& path);

}  // namespace oracle
