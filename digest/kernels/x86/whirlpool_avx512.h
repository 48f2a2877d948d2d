#pragma once

// WHIRLPOOL's compression with the whole state in one AVX-512 register.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into the chaining value, as
// WhirlpoolBlocksPortable does. Only for processors with AVX-512, VBMI and
// GFNI.
void WhirlpoolBlocksAvx512(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);
