#pragma once

// Keccak-f[1600] on the SHA3 extension of 64-bit ARM.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/keccak_blocks.h"

// As KeccakAbsorbPortable. Only for processors
// with the SHA3 extension.
void KeccakAbsorbArmSha3(KeccakState& state, const std::uint8_t* blocks, std::size_t count,
                         std::uint32_t rateBytes);
