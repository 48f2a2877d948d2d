#pragma once

// Engines over the same blocks with their steps stitched (stitch.h), some of
// them on vector and hashing instructions. Each advances the chaining values
// over count whole blocks read where they lie.

#include <cstddef>
#include <cstdint>

// count 128-byte blocks into MD5, SHA-1 and the SHA-224/256 pair on the SHA
// extensions and the SHA-384/512 pair as the two lanes of one vector. Only
// for processors with the SHA extensions and AVX-512.
void Md5ShaBlocksAvx512(std::uint32_t (&md5)[4], std::uint32_t (&sha1)[5],
                        std::uint32_t (&sha224)[8], std::uint32_t (&sha256)[8],
                        std::uint64_t (&sha384)[8], std::uint64_t (&sha512)[8],
                        const std::uint8_t* blocks, std::size_t count);

// count 64-byte blocks into RIPEMD-160 and WHIRLPOOL's vector rounds. Only
// for processors with AVX-512, VBMI and GFNI.
void Ripemd160WhirlpoolBlocksAvx512(std::uint32_t (&ripemd160)[5], std::uint64_t (&whirlpool)[8],
                                    const std::uint8_t* blocks, std::size_t count);
