#pragma once

// BLAKE3's compression in plain C++, and the chunks and parents built on it:
// the kernels the vector ones are checked against and fall back to.

#include <cstddef>
#include <cstdint>

// One block of message words into the sixteen output words: the chaining
// value in the first eight, the extended output in all of them.
void Blake3CompressPortable(const std::uint32_t (&cv)[8], const std::uint32_t (&block)[16],
                            std::uint64_t counter, std::uint32_t blockLength, std::uint32_t flags,
                            std::uint32_t (&out)[16]);

// count whole 1 KiB chunks lying one after another, the first at chunk
// counter counter, each into its chaining value; flags are the mode's.
void Blake3ChunksPortable(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                          const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]);

// count parents, parent i of children 2i and 2i + 1, into out, which may be
// children itself.
void Blake3ParentsPortable(const std::uint32_t (&key)[8], std::uint32_t flags,
                           const std::uint32_t (*children)[8], std::size_t count,
                           std::uint32_t (*out)[8]);

// The two kernels a BLAKE3 path runs, in the shapes above.
struct Blake3Kernels {
  decltype(&Blake3ChunksPortable) Chunks;
  decltype(&Blake3ParentsPortable) Parents;
};

inline constexpr Blake3Kernels kBlake3Portable = {Blake3ChunksPortable, Blake3ParentsPortable};
