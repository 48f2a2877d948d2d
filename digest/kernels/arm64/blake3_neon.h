#pragma once

// BLAKE3's chunks and parents on four inputs at once, one in each 32-bit
// lane of a NEON register, in the shape of the portable kernels
// (digest/kernels/blake3_compress.h). A count that does not fill the lanes
// runs in one group with lanes to spare; a single input goes to the
// portable kernel.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake3_compress.h"

void Blake3ChunksNeon(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                      const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]);
void Blake3ParentsNeon(const std::uint32_t (&key)[8], std::uint32_t flags,
                       const std::uint32_t (*children)[8], std::size_t count,
                       std::uint32_t (*out)[8]);

inline constexpr Blake3Kernels kBlake3Neon = {Blake3ChunksNeon, Blake3ParentsNeon};
