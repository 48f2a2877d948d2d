#pragma once

#include <cstdint>
#include <string>

// value as four bytes, most significant first, so a CRC-32 reads as its number.
void PutBigEndian32(std::uint8_t out[4], std::uint32_t value);

// Two hexadecimal digits per byte, in stored order, no separators.
std::string DigestToHex(const std::uint8_t* data, std::uint32_t count, bool upperHex);
