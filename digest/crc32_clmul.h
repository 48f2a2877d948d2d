#pragma once

// Internal to the digest library: the carry-less-multiply path of Crc32Add.

#include <cstdint>

inline constexpr std::uint32_t kCrc32ReflectedPolynomial = 0xEDB88320u;

// Below this many bytes the table is as quick as setting up the folding.
inline constexpr std::uint32_t kCrc32FoldMinLength = 16;

// Continue the finished CRC-32 `value` over `length` bytes, at least
// kCrc32FoldMinLength. Fold128 needs PCLMULQDQ; Fold512 needs VPCLMULQDQ
// with AVX-512, and folds inputs too short for its rounds 128 bits at a time.
std::uint32_t Crc32Fold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint32_t Crc32Fold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
