#pragma once

#include <cstdint>

// CRC-32 of IEEE 802.3 (as in zlib, gzip and PNG). The running value is at
// every moment the finished checksum of the bytes so far, starting from 0.
std::uint32_t Crc32Add(std::uint32_t value, const void* data, std::uint32_t length);

// The CRC-32 of two neighbouring pieces of a message from each piece's own:
// first's value continued over the secondLength bytes whose value is second.
std::uint32_t Crc32Join(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength);
