#pragma once

// CRC-32 of IEEE 802.3 by table, a byte at a time: the portable kernel and
// the one the folding kernels finish short inputs with.

#include <array>
#include <cstdint>

inline constexpr std::uint32_t kCrc32ReflectedPolynomial = 0xEDB88320u;

extern const std::array<std::uint32_t, 256> Crc32Table;

// Continues the finished CRC-32 `value` over `length` bytes.
std::uint32_t Crc32ByTable(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
