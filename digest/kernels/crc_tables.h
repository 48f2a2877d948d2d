#pragma once

// CRC-32C (Castagnoli, as iSCSI and ext4 use it) and CRC-64/NVME (as object
// stores report it), bit-reflected with the register starting and ending
// inverted: the portable kernels, a byte at a time. The running value is at
// every moment the finished CRC of the bytes so far, starting from 0.

#include <array>
#include <cstdint>

inline constexpr std::uint32_t kCrc32cReflectedPolynomial = 0x82F63B78u;  // 0x1EDC6F41 reflected
inline constexpr std::uint64_t kCrc64NvmeReflectedPolynomial =
    0x9A6C9329AC4BC9B5u;  // 0xAD93D23594C93659 reflected

extern const std::array<std::uint32_t, 256> Crc32cTable;
extern const std::array<std::uint64_t, 256> Crc64NvmeTable;

std::uint32_t Crc32cByTable(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint64_t Crc64NvmeByTable(std::uint64_t value, const std::uint8_t* data, std::uint32_t length);
