#pragma once

#include <cstdint>

// CRC-32C (Castagnoli; iSCSI, ext4, object stores) and CRC-64/NVME (the
// 64-bit CRC object stores report), both bit-reflected with the register
// starting and ending inverted. The running value is at every moment the
// finished checksum of the bytes so far, starting from 0; Join gives the
// value of A followed by B from A's, B's and B's length, so that pieces of
// one input can be checked on several threads.
std::uint32_t Crc32cAdd(std::uint32_t value, const void* data, std::uint32_t length);
std::uint32_t Crc32cJoin(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength);

std::uint64_t Crc64NvmeAdd(std::uint64_t value, const void* data, std::uint32_t length);
std::uint64_t Crc64NvmeJoin(std::uint64_t first, std::uint64_t second, std::uint64_t secondLength);
