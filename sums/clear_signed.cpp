#include "sums/clear_signed.h"

namespace {

constexpr std::string_view kMessageBegins = "-----BEGIN PGP SIGNED MESSAGE-----";
constexpr std::string_view kSignatureBegins = "-----BEGIN PGP SIGNATURE-----";
constexpr std::string_view kSignatureEnds = "-----END PGP SIGNATURE-----";

// The armour's lines may carry trailing blanks or a carriage return.
bool IsArmour(std::string_view line, std::string_view armour) {
  if (!line.starts_with(armour)) return false;
  for (char c : line.substr(armour.size())) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

bool IsEmpty(std::string_view line) { return line.empty() || line == "\r"; }

}  // namespace

std::optional<std::string_view> ClearSignedText::Next(std::string_view line) {
  switch (part_) {
    case Part::Plain:
      if (!IsArmour(line, kMessageBegins)) return line;
      part_ = Part::Headers;
      return std::nullopt;
    case Part::Headers:
      // "Hash: SHA256" and the like, up to the first empty line.
      if (IsEmpty(line)) part_ = Part::Signed;
      return std::nullopt;
    case Part::Signed:
      if (IsArmour(line, kSignatureBegins)) {
        part_ = Part::Signature;
        return std::nullopt;
      }
      if (line.starts_with("- ")) line.remove_prefix(2);
      return line;
    case Part::Signature:
      // A second signed message may follow in the same file.
      if (IsArmour(line, kSignatureEnds)) part_ = Part::Plain;
      return std::nullopt;
  }
  return std::nullopt;
}
