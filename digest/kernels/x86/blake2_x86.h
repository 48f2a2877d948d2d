#pragma once

// BLAKE2b's and BLAKE2s's compressions on x86-64's general registers, in
// its assembly (blake2_x86_64.cpp), as digest/kernels/blake2_compress.h
// describes the portable ones.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake2_variants.h"

void Blake2bBlocksX86_64(Blake2bState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2bLastX86_64(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes);
void Blake2sBlocksX86_64(Blake2sState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2sLastX86_64(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes);
