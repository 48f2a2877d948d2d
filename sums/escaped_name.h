#pragma once

// File names on lines of their own. A name holding a backslash, line feed or
// carriage return is written with \\, \n and \r in their place, and the line
// that holds it starts with a backslash, so that each line stays one line
// and tells whether its name is to be read back escaped.

#include <optional>
#include <string>
#include <string_view>

struct EscapedName {
  std::string Text;
  bool Escaped = false;  // whether any character was

  // What the line starts with: a backslash when the name is escaped.
  const char* LineMark() const { return Escaped ? "\\" : ""; }
};

EscapedName EscapeName(std::string_view name);

// The name an escaped text stands for, or nothing when it holds an escape
// no tool writes or ends in the middle of one.
std::optional<std::string> UnescapeName(std::string_view text);
