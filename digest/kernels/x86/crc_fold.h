#pragma once

// CRCs by carry-less-multiply folding (crc_fold_steps.h), each width of
// kernel in a file of its own compiled for its instructions.

#include <cstdint>

// Continue the finished CRC `value` over `length` bytes, as the portable
// kernels do (Crc32ByTable, Crc32cByTable, Crc64NvmeByTable). Fold128 needs
// PCLMULQDQ; Fold512 needs VPCLMULQDQ with AVX-512, and folds inputs too
// short for its rounds 128 bits at a time.
std::uint32_t Crc32Fold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint32_t Crc32Fold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint32_t Crc32cFold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint32_t Crc32cFold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint64_t Crc64NvmeFold128(std::uint64_t value, const std::uint8_t* data, std::uint32_t length);
std::uint64_t Crc64NvmeFold512(std::uint64_t value, const std::uint8_t* data, std::uint32_t length);

// Continue cksum's bare CRC register over `length` bytes, as CksumCrcByTable
// does. Fold128 needs PCLMULQDQ and SSSE3 (for the byte reversal).
std::uint32_t CksumCrcFold128(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length);
std::uint32_t CksumCrcFold512(std::uint32_t reg, const std::uint8_t* data, std::uint32_t length);
