#pragma once

// Internal to the digest library: the carry-less-multiply path of Crc32Add.

#include <cstdint>

inline constexpr std::uint32_t kCrc32ReflectedPolynomial = 0xEDB88320u;

// Below this many bytes the table is as quick as setting up the folding.
inline constexpr std::uint32_t kCrc32FoldMinLength = 16;

// Continues the finished CRC-32 `value` over `length` bytes, at least
// kCrc32FoldMinLength. Only for processors with Cpu().Pclmul; takes the
// 512-bit path by itself where the processor has it.
std::uint32_t Crc32AddFolded(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
