#include "sums/checksum_line.h"

#include <algorithm>
#include <optional>

#include "digest/algorithm_names.h"
#include "sums/characters.h"
#include "sums/escaped_name.h"

namespace {

ParsedLine Improper() { return {}; }

ParsedLine Found(ChecksumForm form, AlgorithmSet candidates, std::string_view hex, std::string name,
                 GnuSpacing spacing = GnuSpacing::Undecided) {
  // No file name holds a NUL; opening up to it would open another file.
  if (candidates.Empty() || name.find('\0') != std::string::npos) return Improper();
  return {LineKind::Checksum, {form, candidates, InSmallLetters(hex), std::move(name)}, spacing};
}

std::optional<std::string> NameOf(std::string_view text, bool escaped) {
  if (escaped) return UnescapeName(text);
  return std::string(text);
}

// "TAG (name) = hex": the tag runs to the first "(", the name to the last
// ")" that only blanks, "=", blanks and the value follow.
std::optional<ParsedLine> AsTagLine(std::string_view text, bool escaped,
                                    const LineAlgorithms& allowed) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(0, open);
  while (!tag.empty() && IsBlank(tag.back())) tag.remove_suffix(1);
  const std::size_t hexStart =
      text.rend() - std::find_if_not(text.rbegin(), text.rend(), IsHexDigit);
  if (hexStart == 0 || hexStart == text.size()) return std::nullopt;
  std::size_t at = hexStart;
  while (at > 0 && IsBlank(text[at - 1])) --at;
  if (at == 0 || text[--at] != '=') return std::nullopt;
  while (at > 0 && IsBlank(text[at - 1])) --at;
  if (at == 0 || text[--at] != ')' || at <= open) return std::nullopt;
  const std::optional<Tagged> tagged = ReadTag(tag);
  if (!tagged || !allowed.Allowed.Has(tagged->Id)) return Improper();
  const std::string_view hex = text.substr(hexStart);
  std::optional<std::string> name = NameOf(text.substr(open + 1, at - open - 1), escaped);
  if (!name || name->empty()) return Improper();
  // The tag names the algorithm, and maybe the length its value has.
  const bool lengthFits = !tagged->Bytes || 2 * std::size_t{*tagged->Bytes} == hex.size();
  const AlgorithmSet candidates = WithValueDigits(hex.size(), {tagged->Id}, true);
  return Found(ChecksumForm::Tag, lengthFits ? candidates : AlgorithmSet{}, hex, std::move(*name));
}

// "hex  name" or "hex *name" (TwoCharacters), or "hex name" (OneSpace) as
// BSD's `md5 -r` writes it. Until the list has decided, a one-space name
// starts with neither a blank nor "*", which the other form reads.
std::optional<ParsedLine> AsGnuLine(std::string_view text, bool escaped,
                                    const LineAlgorithms& allowed, GnuSpacing spacing,
                                    bool decided) {
  const std::size_t hexEnd = std::find_if_not(text.begin(), text.end(), IsHexDigit) - text.begin();
  if (hexEnd == 0 || text.size() < hexEnd + 2 || text[hexEnd] != ' ') return std::nullopt;
  const bool oneSpace = spacing == GnuSpacing::OneSpace;
  const bool marked = text[hexEnd + 1] == ' ' || text[hexEnd + 1] == '*';
  if (oneSpace ? marked && !decided : !marked) return std::nullopt;
  const std::size_t nameStart = hexEnd + (oneSpace ? 1 : 2);
  if (text.size() == nameStart) return std::nullopt;
  std::optional<std::string> name = NameOf(text.substr(nameStart), escaped);
  if (!name) return Improper();
  const std::string_view hex = text.substr(0, hexEnd);
  return Found(ChecksumForm::Gnu, allowed.Fitting(hex.size()), hex, std::move(*name), spacing);
}

// "TAG_hex  name", as newer xxhsum writes XXH3's values: a GNU line whose
// value the tag before it names.
std::optional<ParsedLine> AsPrefixedLine(std::string_view text, bool escaped,
                                         const LineAlgorithms& allowed) {
  const std::size_t underscore = text.find('_');
  if (underscore == std::string_view::npos || underscore == 0) return std::nullopt;
  const std::optional<Tagged> tagged = ReadTag(text.substr(0, underscore));
  if (!tagged) return std::nullopt;
  std::optional<ParsedLine> line =
      AsGnuLine(text.substr(underscore + 1), escaped, {AlgorithmSet{tagged->Id}, true},
                GnuSpacing::TwoCharacters, true);
  if (!line || line->Kind != LineKind::Checksum) return line;
  if (!allowed.Allowed.Has(tagged->Id)) return Improper();
  line->Line.Form = ChecksumForm::Prefixed;
  return line;
}

// "name HEX", the value being a CRC-32.
std::optional<ParsedLine> AsSfvLine(std::string_view text, const LineAlgorithms& allowed) {
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos || space == 0) return std::nullopt;
  const std::string_view hex = text.substr(space + 1);
  if (!AllHexDigits(hex)) return std::nullopt;
  return Found(ChecksumForm::Sfv, allowed.Fitting(hex.size()), hex,
               std::string(text.substr(0, space)));
}

}  // namespace

bool AskLengths(const ChecksumLine& line, EngineSettings& settings) {
  EngineSettings asked = settings;
  const auto bytes = static_cast<std::uint32_t>(line.Hex.size() / 2);
  for (const AlgorithmInfo& info : Algorithms) {
    if (!line.Candidates.Has(info.Id) || !info.Length.Variable()) continue;
    if (settings.LengthSet(info.Id) && settings.OutputBytes(info.Id) != bytes) return false;
    asked.SetOutputBytes(info.Id, bytes);
  }
  settings = asked;
  return true;
}

ParsedLine ParseChecksumLine(std::string_view text, const LineAlgorithms& allowed,
                             GnuSpacing spacing) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::size_t first = std::find_if_not(text.begin(), text.end(), IsBlank) - text.begin();
  if (first == text.size() || text[first] == '#' || text[first] == ';')
    return {LineKind::Skipped, {}};
  // Blanks before a GNU or tag line are no part of it, as GNU's tools read it.
  const bool escaped = text[first] == '\\';
  const std::string_view body = text.substr(first + (escaped ? 1 : 0));
  const bool decided = spacing != GnuSpacing::Undecided;
  if (spacing != GnuSpacing::OneSpace) {
    if (std::optional<ParsedLine> line =
            AsGnuLine(body, escaped, allowed, GnuSpacing::TwoCharacters, decided))
      return *line;
  }
  if (std::optional<ParsedLine> line = AsTagLine(body, escaped, allowed)) return *line;
  if (std::optional<ParsedLine> line = AsPrefixedLine(body, escaped, allowed)) return *line;
  // SFV has no escapes; its CRC-32 is all it may hold. A line it does not
  // read may still be "hex name".
  std::optional<ParsedLine> sfv =
      AsSfvLine(text, {allowed.Allowed & AlgorithmSet{Algorithm::Crc32}, allowed.Named});
  if (sfv && sfv->Kind == LineKind::Checksum) return *sfv;
  if (spacing != GnuSpacing::TwoCharacters) {
    if (std::optional<ParsedLine> line =
            AsGnuLine(body, escaped, allowed, GnuSpacing::OneSpace, decided))
      return *line;
  }
  return sfv ? *sfv : Improper();
}
