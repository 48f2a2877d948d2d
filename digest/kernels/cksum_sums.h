#pragma once

// The sums cksum writes: its CRC (POSIX: polynomial 0x04C11DB7 in normal bit
// order, on a register that starts clear), and the SysV and BSD sums. These
// are the portable kernels, on the bare running values; the front appends
// cksum's length and folds the sums.

#include <array>
#include <cstdint>

inline constexpr std::uint32_t kCksumPolynomial = 0x04C11DB7u;

extern const std::array<std::uint32_t, 256> CksumCrcTable;

// The CRC register continued over length bytes, a byte at a time.
std::uint32_t CksumCrcByTable(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length);

// The SysV sum: every byte added, modulo 2^32.
std::uint32_t SysvSumBytes(std::uint32_t sum, const std::uint8_t* data, std::uint32_t length);

// The BSD sum: a 16-bit checksum rotated right by one bit before each byte
// is added.
std::uint16_t BsdSumBytes(std::uint16_t sum, const std::uint8_t* data, std::uint32_t length);
