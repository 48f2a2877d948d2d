#pragma once

// BLAKE3's chunks and parents on 4, 8 and 16 inputs at once, in SSE4.1,
// AVX2 and AVX-512 registers; AVX2 and AVX-512 run two such groups side by
// side where there are enough inputs. Each has the shape of its portable
// kernel (digest/kernels/blake3_compress.h) and is only for processors with
// its instructions. A count that does not fill the lanes runs in one group
// with lanes to spare, which costs less than narrower vectors would; a
// single input goes to the portable kernel.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake3_compress.h"

void Blake3ChunksSse41(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                       const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]);
void Blake3ParentsSse41(const std::uint32_t (&key)[8], std::uint32_t flags,
                        const std::uint32_t (*children)[8], std::size_t count,
                        std::uint32_t (*out)[8]);

void Blake3ChunksAvx2(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                      const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]);
void Blake3ParentsAvx2(const std::uint32_t (&key)[8], std::uint32_t flags,
                       const std::uint32_t (*children)[8], std::size_t count,
                       std::uint32_t (*out)[8]);

void Blake3ChunksAvx512(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                        const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]);
void Blake3ParentsAvx512(const std::uint32_t (&key)[8], std::uint32_t flags,
                         const std::uint32_t (*children)[8], std::size_t count,
                         std::uint32_t (*out)[8]);

inline constexpr Blake3Kernels kBlake3Sse41 = {Blake3ChunksSse41, Blake3ParentsSse41};
inline constexpr Blake3Kernels kBlake3Avx2 = {Blake3ChunksAvx2, Blake3ParentsAvx2};
inline constexpr Blake3Kernels kBlake3Avx512 = {Blake3ChunksAvx512, Blake3ParentsAvx512};
