#pragma once

// Internal to the digest library: the block functions of the stitched
// engines (stitched.h), which engine_paths.cpp picks for this processor.
// Each advances the chaining values over count whole blocks read where they
// lie; counts and buffers stay with the Adds.

#include <cstddef>
#include <cstdint>

#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/whirlpool.h"

// count 64-byte blocks; plain C++.
void Md5Ripemd160Blocks(Md5Context& md5, Ripemd160Context& ripemd160, const std::uint8_t* blocks,
                        std::size_t count);

// count 128-byte blocks into MD5, SHA-1 and the SHA-224/256 pair on the SHA
// extensions and the SHA-384/512 pair as the two lanes of one vector. Only
// for processors with the SHA extensions and AVX-512.
void Md5ShaBlocksAvx512(Md5Context& md5, Sha1Context& sha1, Sha256Context& sha224,
                        Sha256Context& sha256, Sha512Context& sha384, Sha512Context& sha512,
                        const std::uint8_t* blocks, std::size_t count);

// count 64-byte blocks into RIPEMD-160 and WHIRLPOOL's vector rounds. Only
// for processors with AVX-512, VBMI and GFNI.
void Ripemd160WhirlpoolBlocksAvx512(Ripemd160Context& ripemd160, WhirlpoolContext& whirlpool,
                                    const std::uint8_t* blocks, std::size_t count);
