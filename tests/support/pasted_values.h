#pragma once

// The forms a user may paste a value in to compare it with a file's: one
// table for the reading of values (tests/sums), the window's comparison with
// the clipboard (tests/app) and --compare (tests/cli).

#include <string>
#include <string_view>

#include "digest/algorithms.h"

namespace pasted {

struct Form {
  const char* Name;
  Algorithm Of;  // the algorithm whose value is pasted
  // "{hex}" and "{HEX}": the value in small letters and capitals; "{hex/4}":
  // in groups of 4; "{HEX/8/8}": in groups of 8, 8 groups to a line.
  const char* Pattern;
};

inline constexpr Form Forms[] = {
    {"bare value", Algorithm::Sha256, "{hex}"},
    {"capitals and blanks", Algorithm::Sha256, "  {HEX}\r\n"},
    {"0x and blanks", Algorithm::Crc32, " \t0x{hex}\r\n"},
    {"no-break and full-width blanks", Algorithm::Md5, "\u00a0{hex}\u3000"},
    {"the window's copy of a row", Algorithm::Sha256, "SHA-256 : {HEX}\r\n"},
    {"the window's copy, a WHIRLPOOL row", Algorithm::Whirlpool, "WHIRLPOOL : {HEX}\r\n"},
    {"groups of 8, as the value's tip shows them", Algorithm::Sha256, "{HEX/8}"},
    {"groups of 8 on two lines", Algorithm::Sha512, "{HEX/8/8}"},
    {"groups of 4", Algorithm::Sha1, "{hex/4}"},
    {"ALG:HEX", Algorithm::Sha256, "sha256:{hex}"},
    {"ALG=HEX", Algorithm::Md5, "MD5={HEX}"},
    {"ALG: HEX naming one of two of a length", Algorithm::Ripemd160, "RIPEMD-160: {hex}"},
    {"sha256sum line", Algorithm::Sha256, "{hex}  sample.bin\n"},
    {"sha256sum binary-mode line", Algorithm::Sha256, "{hex} *sample.bin"},
    {"BSD tag line", Algorithm::Sha512, "SHA512 (sample.bin) = {hex}\n"},
};

// form's text for hex, a value in small letters.
inline std::string Text(const Form& form, std::string_view hex) {
  std::string capitals(hex);
  for (char& c : capitals) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  const auto grouped = [](std::string_view value, std::size_t group, std::size_t perLine) {
    std::string text;
    for (std::size_t at = 0; at < value.size(); at += group) {
      if (at > 0) text += perLine > 0 && at % (group * perLine) == 0 ? '\n' : ' ';
      text += value.substr(at, group);
    }
    return text;
  };
  std::string text = form.Pattern;
  const struct {
    const char* Field;
    std::string Value;
  } fields[] = {{"{hex}", std::string(hex)},
                {"{HEX}", capitals},
                {"{hex/4}", grouped(hex, 4, 0)},
                {"{HEX/8}", grouped(capitals, 8, 0)},
                {"{HEX/8/8}", grouped(capitals, 8, 8)}};
  for (const auto& field : fields) {
    const std::size_t at = text.find(field.Field);
    if (at != std::string::npos)
      text.replace(at, std::string_view(field.Field).size(), field.Value);
  }
  return text;
}

}  // namespace pasted
