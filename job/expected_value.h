#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job/hash_results.h"

// A value the user expects, as pasted from a download page or a checksum
// file: bare hex, "0x"-prefixed hex, a whole "hex  name" line (as sha256sum
// writes it) or a whole "NAME (file) = hex" line (BSD tag). Blanks around it
// and letter case do not matter. Returns the hex digits in small letters, or
// nothing when the text holds no hex value of a length some row can have.
std::optional<std::string> ParseExpectedValue(std::string_view text);

// The first row (hidden rows included) whose finished value equals hex, or -1.
int FindMatchingRow(const HashResults& results, const std::string& hex);
