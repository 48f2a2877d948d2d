#include "sums/expected_value.h"

#include <algorithm>
#include <optional>

#include "digest/algorithm_names.h"
#include "sums/characters.h"
#include "sums/checksum_line.h"

namespace {

// Blanks that text copied from a web page brings, in UTF-8: the no-break
// and the full-width one, read as plain blanks.
std::string WithPlainBlanks(std::string_view text) {
  std::string plain(text);
  for (const std::string_view blank :
       {std::string_view("\xC2\xA0"), std::string_view("\xE3\x80\x80")}) {
    for (std::size_t at = plain.find(blank); at != std::string::npos; at = plain.find(blank, at))
      plain.replace(at, blank.size(), " ");
  }
  return plain;
}

// The digits of a value written whole ("0x" before it or not) or in groups
// parted by blanks; nothing for any other text. groups: how many it has.
std::optional<std::string> HexDigits(std::string_view text, std::size_t& groups) {
  text = Trimmed(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  std::string digits;
  groups = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
    if (!AllHexDigits(text.substr(0, end))) return std::nullopt;
    digits += text.substr(0, end);
    ++groups;
    text = Trimmed(text.substr(end));
  }
  if (digits.empty()) return std::nullopt;
  return InSmallLetters(digits);
}

std::optional<ExpectedValue> Of(AlgorithmSet candidates, std::string hex) {
  if (candidates.Empty()) return std::nullopt;
  return ExpectedValue{candidates, std::move(hex)};
}

// The algorithm a name before a value names, and the length its tag may
// give ("BLAKE2b-256").
std::optional<ExpectedValue> Named(std::string_view name, std::string hex) {
  name = Trimmed(name);
  const std::optional<Tagged> tagged = ReadTag(name);
  const std::optional<Algorithm> named = tagged ? std::optional(tagged->Id) : AlgorithmNamed(name);
  if (!named || (tagged && tagged->Bytes && 2 * std::size_t{*tagged->Bytes} != hex.size()))
    return std::nullopt;
  const AlgorithmSet fitting = WithValueDigits(hex.size(), {*named}, true);
  return Of(fitting, std::move(hex));
}

// A value as a line gives it, and whether the line names its algorithm.
struct Reading {
  ExpectedValue Value;
  bool Named = false;
};

// "SHA-256 : hex", "sha256:hex", "MD5 = hex", the value whole or in groups.
std::optional<Reading> AsNamedValue(std::string_view line) {
  const std::size_t mark = line.find_first_of(":=");
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::size_t groups = 0;
  std::optional<std::string> hex = HexDigits(line.substr(mark + 1), groups);
  if (!hex) return std::nullopt;
  std::optional<ExpectedValue> value = Named(line.substr(0, mark), std::move(*hex));
  if (!value) return std::nullopt;
  return Reading{std::move(*value), true};
}

// A value alone, whole or in groups.
std::optional<Reading> AsValue(std::string_view line) {
  std::size_t groups = 0;
  std::optional<std::string> hex = HexDigits(line, groups);
  if (!hex) return std::nullopt;
  const AlgorithmSet fitting = WithValueDigits(hex->size());
  std::optional<ExpectedValue> value = Of(fitting, std::move(*hex));
  if (!value) return std::nullopt;
  return Reading{std::move(*value), false};
}

// A checksum file's line; a tag line names its algorithm. A value split by a
// blank is no "hex name" line (BSD's md5 -r): it was read as groups before.
std::optional<Reading> AsChecksumLine(std::string_view line) {
  const ParsedLine parsed = ParseChecksumLine(line, {}, GnuSpacing::TwoCharacters);
  if (parsed.Kind != LineKind::Checksum) return std::nullopt;
  return Reading{{parsed.Line.Candidates, parsed.Line.Hex}, parsed.Line.Form == ChecksumForm::Tag};
}

// The forms of a line, each read by one function, tried in this order; a
// form read anew is a function more here.
constexpr std::optional<Reading> (*kForms[])(std::string_view) = {&AsValue, &AsNamedValue,
                                                                  &AsChecksumLine};

std::optional<Reading> Read(std::string_view line) {
  for (const auto form : kForms) {
    if (std::optional<Reading> reading = form(line)) return reading;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ExpectedValue> ParseExpectedValues(std::string_view text) {
  const std::string plain = WithPlainBlanks(text);
  std::vector<std::string_view> lines;
  for (std::string_view rest = plain; !rest.empty();) {
    const std::size_t feed = std::min(rest.find('\n'), rest.size());
    if (const std::string_view line = Trimmed(rest.substr(0, feed)); !line.empty())
      lines.push_back(line);
    rest.remove_prefix(std::min(feed + 1, rest.size()));
  }
  // One value in groups across lines, as a long value's tip shows it: two
  // groups or more on each line, lest values one to a line be read as one.
  std::string digits;
  const bool inGroups =
      lines.size() > 1 && std::all_of(lines.begin(), lines.end(), [&](std::string_view line) {
        std::size_t groups = 0;
        const std::optional<std::string> hex = HexDigits(line, groups);
        if (hex && groups > 1) digits += *hex;
        return hex && groups > 1;
      });
  if (inGroups) lines = {digits};
  std::vector<ExpectedValue> values;
  for (const std::string_view line : lines) {
    std::optional<Reading> reading = Read(line);
    // Of several values, each must say which algorithm's it is.
    if (!reading || (lines.size() > 1 && !reading->Named)) return {};
    values.push_back(std::move(reading->Value));
  }
  return values;
}
