#pragma once

#include <optional>
#include <string>
#include <string_view>

// A value the user expects, as pasted from a download page or a checksum
// file: bare hex, "0x"-prefixed hex, a whole "hex  name" line (as sha256sum
// writes it) or a whole "NAME (file) = hex" line (BSD tag). White space
// around it and letter case do not matter. Returns the hex digits in small
// letters, or nothing when the text holds no hex value of a length some
// algorithm's value has.
std::optional<std::string> ParseExpectedValue(std::string_view text);
