#include "job/checksum_line.h"

#include <algorithm>
#include <cctype>

#include "digest/algorithm_names.h"

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        name += '\\';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return name;
}

bool AllHex(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsHex);
}

ParsedLine Improper() { return {}; }

ParsedLine Found(ChecksumForm form, AlgorithmSet candidates, std::string_view hex,
                 std::string name) {
  // No file name holds a NUL; opening up to it would open another file.
  if (candidates.Empty() || name.find('\0') != std::string::npos) return Improper();
  return {LineKind::Checksum, {form, candidates, Lower(hex), std::move(name)}};
}

// "TAG (name) = hex": the tag runs to the first "(", the name to the last
// ")" that only blanks, "=", blanks and the value follow.
std::optional<ParsedLine> AsTagLine(std::string_view text, bool escaped, AlgorithmSet allowed) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(0, open);
  while (!tag.empty() && IsBlank(tag.back())) tag.remove_suffix(1);
  const std::size_t hexStart = text.find_last_not_of("0123456789abcdefABCDEF") + 1;
  if (hexStart == 0 || hexStart == text.size()) return std::nullopt;
  std::size_t at = hexStart;
  while (at > 0 && IsBlank(text[at - 1])) --at;
  if (at == 0 || text[--at] != '=') return std::nullopt;
  while (at > 0 && IsBlank(text[at - 1])) --at;
  if (at == 0 || text[--at] != ')' || at <= open) return std::nullopt;
  const std::optional<Algorithm> algorithm = AlgorithmTagged(tag);
  if (!algorithm || !allowed.Has(*algorithm)) return Improper();
  const std::string_view hex = text.substr(hexStart);
  std::optional<std::string> name = std::string(text.substr(open + 1, at - open - 1));
  if (escaped) name = Unescape(*name);
  if (!name || name->empty()) return Improper();
  return Found(ChecksumForm::Tag, AlgorithmSet{*algorithm} & WithValueDigits(hex.size()), hex,
               std::move(*name));
}

// "hex  name" or "hex *name".
std::optional<ParsedLine> AsGnuLine(std::string_view text, bool escaped, AlgorithmSet allowed) {
  const std::size_t hexEnd = std::find_if_not(text.begin(), text.end(), IsHex) - text.begin();
  if (hexEnd == 0 || text.size() < hexEnd + 3 || text[hexEnd] != ' ' ||
      (text[hexEnd + 1] != ' ' && text[hexEnd + 1] != '*')) {
    return std::nullopt;
  }
  std::optional<std::string> name = std::string(text.substr(hexEnd + 2));
  if (escaped) name = Unescape(*name);
  if (!name) return Improper();
  const std::string_view hex = text.substr(0, hexEnd);
  return Found(ChecksumForm::Gnu, allowed & WithValueDigits(hex.size()), hex, std::move(*name));
}

// "name HEX", the value being a CRC-32.
std::optional<ParsedLine> AsSfvLine(std::string_view text, AlgorithmSet allowed) {
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos || space == 0) return std::nullopt;
  const std::string_view hex = text.substr(space + 1);
  if (!AllHex(hex)) return std::nullopt;
  return Found(ChecksumForm::Sfv, allowed & WithValueDigits(hex.size()), hex,
               std::string(text.substr(0, space)));
}

}  // namespace

ParsedLine ParseChecksumLine(std::string_view text, AlgorithmSet allowed) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos || text[first] == '#' || text[first] == ';')
    return {LineKind::Skipped, {}};
  const bool escaped = text.front() == '\\';
  const std::string_view body = escaped ? text.substr(1) : text;
  if (std::optional<ParsedLine> line = AsGnuLine(body, escaped, allowed)) return *line;
  if (std::optional<ParsedLine> line = AsTagLine(body, escaped, allowed)) return *line;
  // SFV has no escapes; its CRC-32 is all it may hold.
  if (std::optional<ParsedLine> line = AsSfvLine(text, allowed & AlgorithmSet{Algorithm::Crc32}))
    return *line;
  return Improper();
}

EscapedName EscapeName(std::string_view name) {
  EscapedName escaped;
  for (char c : name) {
    switch (c) {
      case '\\':
        escaped.Text += "\\\\";
        break;
      case '\n':
        escaped.Text += "\\n";
        break;
      case '\r':
        escaped.Text += "\\r";
        break;
      default:
        escaped.Text += c;
        continue;
    }
    escaped.Escaped = true;
  }
  return escaped;
}

std::string FormatChecksumLine(const ChecksumLine& line) {
  if (line.Form == ChecksumForm::Sfv) {
    std::string hex = line.Hex;
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return line.Name + ' ' + hex;
  }
  const EscapedName name = EscapeName(line.Name);
  std::string text = name.Escaped ? "\\" : "";
  if (line.Form == ChecksumForm::Gnu) return text + line.Hex + "  " + name.Text;
  for (const AlgorithmInfo& info : Algorithms) {
    if (line.Candidates.Has(info.Id)) {
      text += info.Tag;
      break;
    }
  }
  return text + " (" + name.Text + ") = " + line.Hex;
}

AlgorithmSet AlgorithmsOfChecksumFile(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  AlgorithmSet named;
  for (const AlgorithmInfo& info : Algorithms) {
    for (std::string_view known : info.ChecksumFileNames) {
      const bool ending = !known.empty() && known.front() == '.';
      const bool matches = ending ? name.size() > known.size() &&
                                        SameLetters(name.substr(name.size() - known.size()), known)
                                  : SameLetters(name, known);
      if (matches) named.Add(info.Id);
    }
  }
  return named;
}
