#pragma once

// BLAKE2b's and BLAKE2s's compressions on x86-64's general registers, in
// its assembly (blake2_x86_64.cpp), as digest/kernels/blake2_compress.h
// describes the portable ones.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake2_variants.h"

void Blake2bCompressX86_64(Blake2bState& state, const std::uint8_t* blocks, std::size_t count,
                           std::uint32_t counted, bool last);
void Blake2sCompressX86_64(Blake2sState& state, const std::uint8_t* blocks, std::size_t count,
                           std::uint32_t counted, bool last);
