#include "sums/expected_value.h"

#include "sums/characters.h"
#include "sums/checksum_line.h"

std::optional<std::string> ParseExpectedValue(std::string_view text) {
  text = Trimmed(text);
  const ParsedLine line = ParseChecksumLine(text, {}, GnuSpacing::TwoCharacters);
  if (line.Kind == LineKind::Checksum) return line.Line.Hex;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (!AllHexDigits(text) || WithValueDigits(text.size()).Empty()) return std::nullopt;
  return InSmallLetters(text);
}
