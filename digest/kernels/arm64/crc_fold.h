#pragma once

// CRCs by carry-less-multiply folding on PMULL (crc_fold_steps.h).

#include <cstdint>

// Continue the finished CRC `value` over `length` bytes, as the portable
// kernels do (Crc32ByTable, Crc32cByTable, Crc64NvmeByTable).
std::uint32_t Crc32FoldPmull(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint32_t Crc32cFoldPmull(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint64_t Crc64NvmeFoldPmull(std::uint64_t value, const std::uint8_t* data,
                                 std::uint32_t length);

// Continue cksum's bare CRC register over `length` bytes, as
// CksumCrcByTable does.
std::uint32_t CksumCrcFoldPmull(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length);
