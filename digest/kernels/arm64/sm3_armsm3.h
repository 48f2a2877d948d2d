#pragma once

// SM3 on the SM3 instructions of 64-bit ARM: a round in three of them, four
// expanded words in two.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into the chaining value, as
// Sm3BlocksPortable does. Only for processors with the SM3 instructions.
void Sm3BlocksArmSm3(std::uint32_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);
