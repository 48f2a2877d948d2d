#pragma once

// WHIRLPOOL's compression in plain C++, by table look-ups.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into the chaining value, word i being
// bytes 8i to 8i + 7 big-endian.
void WhirlpoolBlocksPortable(std::uint64_t (&hash)[8], const std::uint8_t* blocks,
                             std::size_t count);
