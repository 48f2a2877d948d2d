#pragma once

#include <cstdint>
#include <string>

// Two hexadecimal digits per byte, in stored order, no separators.
std::string DigestToHex(const std::uint8_t* data, std::uint32_t count, bool upperHex);
