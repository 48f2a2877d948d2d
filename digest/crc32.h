#pragma once

#include <cstdint>

// CRC-32 of IEEE 802.3 (as in zlib, gzip and PNG). The running value is at
// every moment the finished checksum of the bytes so far, starting from 0.
std::uint32_t Crc32Add(std::uint32_t value, const void* data, std::uint32_t length);
