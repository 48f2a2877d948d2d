#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/whirlpool.h"

// The two implementations behind WhirlpoolCompress, which takes the AVX-512
// one when the processor has AVX-512 with VBMI and GFNI and the portable one
// otherwise. Both are declared here so that tests can hold them side by side.
void WhirlpoolCompressPortable(WhirlpoolContext& ctx);
// Compresses count 64-byte blocks read from blocks into hash, as that many
// compressions of Buffer would; the add passes whole blocks of its input
// here without copying them into Buffer first.
void WhirlpoolCompressBlocksAvx512(std::uint64_t (&hash)[8], const std::uint8_t* blocks,
                                   std::size_t count);
