#pragma once

// CRC-32C by SSE4.2's CRC32 instruction, eight bytes at a time.

#include <cstdint>

// Continues the finished CRC-32C `value` over `length` bytes, as
// Crc32cByTable does.
std::uint32_t Crc32cSse42(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
