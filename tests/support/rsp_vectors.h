#pragma once

// Published test vectors in NIST's response-file layout (.rsp), as Debian's
// python3-cryptography-vectors installs them: blocks of "Len = bits",
// "Msg = hex" and "MD = hex" (or "Output = hex" for extendable output),
// with comments and section headers between them.

#include <cstddef>
#include <string>
#include <vector>

#include "support/oracle.h"

namespace rsp_vectors {

struct Vector {
  oracle::Bytes message;  // the first Len / 8 bytes of Msg ("00" stands for the empty message)
  oracle::Bytes digest;   // MD or Output
  bool wholeBytes;        // false when Len is not a multiple of 8
  std::size_t line;       // where the vector's digest stands in the file
};

// The vectors of a file, in order. Throws when the file cannot be read or
// holds no vector.
std::vector<Vector> Read(const std::string& path);

// The folder python3-cryptography-vectors installs them in, with
// "SHA3/", "SHAKE/", "SM3/" ... below it.
std::string HashVectorsFolder();

}  // namespace rsp_vectors
