#pragma once

// MD5 and RIPEMD-160 over the same blocks, their steps stitched (stitch.h)
// into one instruction stream so that the core works on their dependency
// chains side by side. Plain C++, for every processor.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into both chaining values.
void Md5Ripemd160Blocks(std::uint32_t (&md5)[4], std::uint32_t (&ripemd160)[5],
                        const std::uint8_t* blocks, std::size_t count);
