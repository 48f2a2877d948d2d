#pragma once

// BLAKE3's chunks and parents on 4, 8 and 16 inputs at once, in SSE4.1,
// AVX2 and AVX-512 registers. Each has the shape of its portable kernel
// (digest/kernels/blake3_compress.h) and is only for processors with its
// instructions; each hands what is left of a count that does not fill its
// lanes to the next narrower one.

#include <cstddef>
#include <cstdint>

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
