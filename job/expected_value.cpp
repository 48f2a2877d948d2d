#include "job/expected_value.h"

#include <algorithm>
#include <cctype>

#include "job/checksum_line.h"

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> ParseExpectedValue(std::string_view text) {
  text = Trim(text);
  const ParsedLine line = ParseChecksumLine(text);
  if (line.Kind == LineKind::Checksum) return line.Line.Hex;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (!std::all_of(text.begin(), text.end(), IsHex) || WithValueDigits(text.size()).Empty())
    return std::nullopt;
  std::string hex(text);
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

int FindMatchingRow(const HashResults& results, const std::string& hex) {
  const auto sameDigit = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  for (int row = 0; row < RowCount; ++row) {
    const std::string value = RowValueText(results, row);
    if (!value.empty() &&
        std::equal(value.begin(), value.end(), hex.begin(), hex.end(), sameDigit)) {
      return row;
    }
  }
  return -1;
}
