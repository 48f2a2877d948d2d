#pragma once

// SM3 with the message expansion of sixteen blocks at once, a block in each
// 32-bit lane of AVX-512 registers, and the rounds in plain instructions.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into the chaining value, as
// Sm3BlocksPortable does. Only for processors with AVX-512 (F and BW).
void Sm3BlocksAvx512(std::uint32_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);
