#pragma once

// BLAKE2b's and BLAKE2s's compressions on x86-64's vector instructions, as
// digest/kernels/blake2_compress.h describes the portable ones: the state's
// rows in vectors (blake2_rows.h). BLAKE2b on AVX2 or on AVX-512's rotations
// and two-register permutes; BLAKE2s on SSE4.1 or on AVX-512's. Each only
// for processors with its instructions.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake2_variants.h"

void Blake2bBlocksAvx2(Blake2bState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2bLastAvx2(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes);
void Blake2bBlocksAvx512(Blake2bState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2bLastAvx512(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes);

void Blake2sBlocksSse41(Blake2sState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2sLastSse41(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes);
void Blake2sBlocksAvx512(Blake2sState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2sLastAvx512(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes);
