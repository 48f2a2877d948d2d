#include "job/digest_text.h"

std::string DigestToHex(const std::uint8_t* data, std::uint32_t count, LetterCase letters) {
  const char* digits = letters == LetterCase::Capital ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text(2 * static_cast<std::size_t>(count), '0');
  for (std::uint32_t i = 0; i < count; ++i) {
    text[2 * std::size_t{i}] = digits[data[i] >> 4];
    text[2 * std::size_t{i} + 1] = digits[data[i] & 0x0F];
  }
  return text;
}
