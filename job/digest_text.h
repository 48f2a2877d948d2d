#pragma once

#include <cstdint>
#include <string>

// Which letters hexadecimal digits are written in.
enum class LetterCase : std::uint8_t { Small, Capital };

// Two hexadecimal digits per byte, in stored order, no separators.
std::string DigestToHex(const std::uint8_t* data, std::uint32_t count, LetterCase letters);
