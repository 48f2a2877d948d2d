#pragma once

// Keccak-f[1600] on AVX-512's rotate and three-input logic instructions.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/keccak_blocks.h"

// As KeccakAbsorbPortable. Only for processors
// with AVX-512 (F and VL).
void KeccakAbsorbAvx512(KeccakState& state, const std::uint8_t* blocks, std::size_t count,
                        std::uint32_t rateBytes);
