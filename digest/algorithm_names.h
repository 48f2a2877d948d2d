#pragma once

// The algorithms by the names people and other tools give them, without
// regard to letter case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "digest/algorithms.h"

// Whether a and b are the same but for letter case.
bool SameLetters(std::string_view a, std::string_view b);

// By its tag or another spelling, as checksum lines write them.
std::optional<Algorithm> AlgorithmTagged(std::string_view tag);

// A tag of a checksum line: the algorithm, and the value's length in bytes
// where the tag names one ("BLAKE2b-256" names 32 bytes of BLAKE2b).
struct Tagged {
  Algorithm Id;
  std::optional<std::uint32_t> Bytes;
};
std::optional<Tagged> ReadTag(std::string_view tag);
// The tag a line of a's value of `bytes` bytes carries: the table's, with
// "-BITS" after it where the length is not the default.
std::string TagOf(Algorithm a, std::uint32_t bytes);
// By those or by its option name, as the command line takes them.
std::optional<Algorithm> AlgorithmNamed(std::string_view name);
