#pragma once

// BLAKE3 on several inputs at once, one in each lane of a vector register:
// whole chunks (sixteen blocks each, counters one apart) and parents (one
// block each). Written once over the vector operations V, which each vector
// kernel file supplies for its own instruction set:
//   Word, kLanes                 the register type and how many 32-bit lanes
//                                it holds
//   Add, Xor, Ror<n>             lane by lane; Ror rotates right by n bits
//   Set1(w), Load(words)         w in every lane; kLanes words from memory
//   LoadMessage(first, stride, m)
//                                block words of kLanes inputs, input i's
//                                block at first + i * stride, so that m[w]
//                                holds word w of each
//   StoreCvs(h, out)             lane i's chaining value, h[w] holding word
//                                w of each, into out[i]
// Internal to the digest library.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake3_rounds.h"

namespace blake3 {

// kLanes inputs of blocks blocks each, lying one after another, into their
// chaining values. Input i's counter is counter + i when stepCounter, else
// counter; its first block has flags | startFlags, its last flags | endFlags.
template <typename V>
inline void HashLanes(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint32_t startFlags,
                      std::uint32_t endFlags, std::uint64_t counter, bool stepCounter,
                      const std::uint8_t* inputs, std::size_t blocks, std::uint32_t (*out)[8]) {
  using W = typename V::Word;
  std::uint32_t low[V::kLanes];
  std::uint32_t high[V::kLanes];
  for (std::size_t i = 0; i < V::kLanes; ++i) {
    const std::uint64_t c = counter + (stepCounter ? i : 0);
    low[i] = static_cast<std::uint32_t>(c);
    high[i] = static_cast<std::uint32_t>(c >> 32);
  }
  const W counterLow = V::Load(low);
  const W counterHigh = V::Load(high);
  W h[8];
  for (int i = 0; i < 8; ++i) h[i] = V::Set1(key[i]);
  const std::size_t stride = blocks * kBlockBytes;
  for (std::size_t b = 0; b < blocks; ++b) {
    W m[16];
    V::LoadMessage(inputs + b * kBlockBytes, stride, m);
    const std::uint32_t blockFlags =
        flags | (b == 0 ? startFlags : 0) | (b + 1 == blocks ? endFlags : 0);
    W v[16] = {h[0],
               h[1],
               h[2],
               h[3],
               h[4],
               h[5],
               h[6],
               h[7],
               V::Set1(kIv[0]),
               V::Set1(kIv[1]),
               V::Set1(kIv[2]),
               V::Set1(kIv[3]),
               counterLow,
               counterHigh,
               V::Set1(static_cast<std::uint32_t>(kBlockBytes)),
               V::Set1(blockFlags)};
    Rounds<V>(v, m);
    for (int i = 0; i < 8; ++i) h[i] = V::Xor(v[i], v[i + 8]);
  }
  V::StoreCvs(h, out);
}

// As Blake3ChunksPortable, in groups of kLanes; the chunks left over go to
// Narrower, a kernel of the same shape.
template <typename V, auto Narrower>
inline void Chunks(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                   const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  std::size_t done = 0;
  for (; count - done >= V::kLanes; done += V::kLanes) {
    HashLanes<V>(key, flags, kChunkStart, kChunkEnd, counter + done, true,
                 chunks + done * kChunkBytes, kBlocksPerChunk, cvs + done);
  }
  if (done < count)
    Narrower(key, flags, counter + done, chunks + done * kChunkBytes, count - done, cvs + done);
}

// As Blake3ParentsPortable, in groups of kLanes; the rest to Narrower. Each
// group reads all its children before it writes, so out may be children.
template <typename V, auto Narrower>
inline void Parents(const std::uint32_t (&key)[8], std::uint32_t flags,
                    const std::uint32_t (*children)[8], std::size_t count,
                    std::uint32_t (*out)[8]) {
  std::size_t done = 0;
  for (; count - done >= V::kLanes; done += V::kLanes) {
    HashLanes<V>(key, flags | kParent, 0, 0, 0, false,
                 reinterpret_cast<const std::uint8_t*>(children + 2 * done), 1, out + done);
  }
  if (done < count) Narrower(key, flags, children + 2 * done, count - done, out + done);
}

}  // namespace blake3
