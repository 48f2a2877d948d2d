#pragma once

// Internal to the digest library: SHA-1 and SHA-256 compression on the
// processor's SHA extensions. Only for processors with Cpu().Sha (every one of
// which has SSE4.1 too). Each reads `count` whole 64-byte blocks of message
// bytes where they lie, at any alignment, and adds the result into the
// chaining value, as the portable compression does block by block.

#include <cstddef>
#include <cstdint>

void Sha1CompressBlocksNi(std::uint32_t (&hash)[5], const std::uint8_t* blocks, std::size_t count);
void Sha256CompressBlocksNi(std::uint32_t (&hash)[8], const std::uint8_t* blocks,
                            std::size_t count);
// Both chaining values over the same blocks: one message schedule feeds two
// independent round chains, which the processor runs side by side.
void Sha256CompressBlocksPairNi(std::uint32_t (&first)[8], std::uint32_t (&second)[8],
                                const std::uint8_t* blocks, std::size_t count);
