#pragma once

// CRC-32 by carry-less-multiply folding (crc32_fold_steps.h), each kernel in
// a file of its own compiled for its instructions.

#include <cstdint>

// Continue the finished CRC-32 `value` over `length` bytes, as Crc32ByTable
// does. Fold128 needs PCLMULQDQ; Fold512 needs VPCLMULQDQ with AVX-512, and
// folds inputs too short for its rounds 128 bits at a time.
std::uint32_t Crc32Fold128(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
std::uint32_t Crc32Fold512(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);
