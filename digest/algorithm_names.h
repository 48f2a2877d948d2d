#pragma once

// The algorithms by the names people and other tools give them, without
// regard to letter case.

#include <optional>
#include <string_view>

#include "digest/algorithms.h"

// Whether a and b are the same but for letter case.
bool SameLetters(std::string_view a, std::string_view b);

// By its tag or another spelling, as checksum lines write them.
std::optional<Algorithm> AlgorithmTagged(std::string_view tag);
// By those or by its option name, as the command line takes them.
std::optional<Algorithm> AlgorithmNamed(std::string_view name);
