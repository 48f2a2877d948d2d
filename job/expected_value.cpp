#include "job/expected_value.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "NAME (file) = hex" gives hex; anything else comes back unchanged.
std::string_view WithoutTagLine(std::string_view text) {
  const std::size_t equals = text.rfind(" = ");
  const std::size_t open = text.find(" (");
  if (equals == std::string_view::npos || open == std::string_view::npos || open == 0 ||
      text[equals - 1] != ')') {
    return text;
  }
  return text.substr(equals + 3);
}

// "hex  name" or "hex *name" (with the leading backslash sha256sum puts
// before escaped names) gives hex; anything else comes back unchanged.
std::string_view WithoutChecksumLine(std::string_view text) {
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
  const std::size_t hexEnd = std::find_if_not(rest.begin(), rest.end(), IsHex) - rest.begin();
  const std::string_view after = rest.substr(hexEnd);
  if (hexEnd == 0 || after.size() < 3 || after[0] != ' ' || (after[1] != ' ' && after[1] != '*')) {
    return text;
  }
  return rest.substr(0, hexEnd);
}

bool HasRowLength(std::size_t digits) {
  return std::any_of(ResultRows.begin(), ResultRows.end(),
                     [&](const ResultRow& row) { return 2 * std::size_t{row.Bytes} == digits; });
}

}  // namespace

std::optional<std::string> ParseExpectedValue(std::string_view text) {
  text = WithoutChecksumLine(WithoutTagLine(Trim(text)));
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (!std::all_of(text.begin(), text.end(), IsHex) || !HasRowLength(text.size()))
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
