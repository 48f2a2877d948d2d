#include "job/digest_text.h"

void PutBigEndian32(std::uint8_t out[4], std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

std::string DigestToHex(const std::uint8_t* data, std::uint32_t count, bool upperHex) {
  const char* digits = upperHex ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text(2 * static_cast<std::size_t>(count), '0');
  for (std::uint32_t i = 0; i < count; ++i) {
    text[2 * std::size_t{i}] = digits[data[i] >> 4];
    text[2 * std::size_t{i} + 1] = digits[data[i] & 0x0F];
  }
  return text;
}
