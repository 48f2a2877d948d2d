#pragma once

// The characters checksum lines and pasted values are read by.

#include <string>
#include <string_view>

// A blank between the parts of a line.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A blank, a line end or the other white space (vertical tab, form feed)
// that text copied around a value may bring along.
constexpr bool IsWhiteSpace(char c) { return IsBlank(c) || (c >= '\n' && c <= '\r'); }

constexpr bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// text without the white space around it.
std::string_view Trimmed(std::string_view text);

// Whether text is one or more hexadecimal digits and nothing else.
bool AllHexDigits(std::string_view text);

// text with its letters small, or capital.
std::string InSmallLetters(std::string_view text);
std::string InCapitals(std::string_view text);
