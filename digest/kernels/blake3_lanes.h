#pragma once

// BLAKE3 on several inputs at once, one in each lane of a vector register:
// whole chunks (sixteen blocks each, counters one apart) and parents (one
// block each). Written once over the vector operations V, which each vector
// kernel file supplies for its own instruction set:
//   Word, kLanes                 the register type and how many 32-bit lanes
//                                it holds
//   Add, Xor, Ror<n>             lane by lane; Ror rotates right by n bits
//   Set1(w), Load(words)         w in every lane; kLanes words from memory
//   LoadMessage(first, stride, lanes, m)
//                                block words of lanes inputs (kLanes at
//                                most), input i's block at first + i * stride,
//                                so that m[w] holds word w of each; the
//                                lanes past them hold zeros and read nothing
//   StoreCvs(h, out)             lane i's chaining value, h[w] holding word
//                                w of each, into out[i], for all kLanes
// Internal to the digest library.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake3_rounds.h"

namespace blake3 {

// lanes inputs (kLanes at most) of blocks blocks each, lying one after
// another, into their chaining values. Input i's counter is counter + i when
// stepCounter, else counter; its first block has flags | startFlags, its last
// flags | endFlags. Fewer inputs than lanes cost as much as a full group.
template <typename V>
inline void HashLanes(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint32_t startFlags,
                      std::uint32_t endFlags, std::uint64_t counter, bool stepCounter,
                      const std::uint8_t* inputs, std::size_t lanes, std::size_t blocks,
                      std::uint32_t (*out)[8]) {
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
    V::LoadMessage(inputs + b * kBlockBytes, stride, lanes, m);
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
  if (lanes == V::kLanes) {
    V::StoreCvs(h, out);
    return;
  }
  std::uint32_t all[V::kLanes][8];
  V::StoreCvs(h, all);
  std::copy(all[0], all[lanes], out[0]);
}

// LoadMessage and StoreCvs for registers of four 32-bit lanes, made from V's
//   Transpose(r0, r1, r2, r3)    four rows of four words into four columns
//   Row(bytes), Zero(), Store(words, w)
//                                sixteen bytes at any address as four
//                                words, zeros, four words to memory
// V derives from FourLanes<V>.
template <typename V>
struct FourLanes {
  static constexpr std::size_t kLanes = 4;

  // Each quarter of the block's words at a time: a row from each input,
  // turned into a column per word.
  template <typename W>
  static void LoadMessage(const std::uint8_t* first, std::size_t stride, std::size_t lanes,
                          W (&m)[16]) {
    for (std::size_t q = 0; q < 4; ++q) {
      W* words = m + 4 * q;
      for (std::size_t i = 0; i < 4; ++i) {
        words[i] = i < lanes ? V::Row(first + i * stride + 16 * q) : V::Zero();
      }
      V::Transpose(words[0], words[1], words[2], words[3]);
    }
  }

  template <typename W>
  static void StoreCvs(const W (&h)[8], std::uint32_t (*out)[8]) {
    W low[4] = {h[0], h[1], h[2], h[3]};
    W high[4] = {h[4], h[5], h[6], h[7]};
    V::Transpose(low[0], low[1], low[2], low[3]);
    V::Transpose(high[0], high[1], high[2], high[3]);
    for (std::size_t i = 0; i < 4; ++i) {
      V::Store(out[i], low[i]);
      V::Store(out[i] + 4, high[i]);
    }
  }
};

// Two registers of V as one word: twice the lanes, and two independent
// dependency chains for every step, which the processor overlaps where its
// vector instructions take longer than one cycle each.
template <typename V>
struct Doubled {
  struct Word {
    typename V::Word First, Second;
  };
  static constexpr std::size_t kLanes = 2 * V::kLanes;

  [[gnu::always_inline]] static Word Add(Word a, Word b) {
    return {V::Add(a.First, b.First), V::Add(a.Second, b.Second)};
  }
  [[gnu::always_inline]] static Word Xor(Word a, Word b) {
    return {V::Xor(a.First, b.First), V::Xor(a.Second, b.Second)};
  }
  template <int N>
  [[gnu::always_inline]] static Word Ror(Word x) {
    return {V::template Ror<N>(x.First), V::template Ror<N>(x.Second)};
  }
  static Word Set1(std::uint32_t w) { return {V::Set1(w), V::Set1(w)}; }
  static Word Load(const std::uint32_t* words) {
    return {V::Load(words), V::Load(words + V::kLanes)};
  }
  static void LoadMessage(const std::uint8_t* first, std::size_t stride, std::size_t lanes,
                          Word (&m)[16]) {
    typename V::Word a[16], b[16];
    V::LoadMessage(first, stride, std::min(lanes, V::kLanes), a);
    V::LoadMessage(first + V::kLanes * stride, stride, lanes - std::min(lanes, V::kLanes), b);
    for (int w = 0; w < 16; ++w) m[w] = {a[w], b[w]};
  }
  static void StoreCvs(const Word (&h)[8], std::uint32_t (*out)[8]) {
    typename V::Word a[8], b[8];
    for (int w = 0; w < 8; ++w) {
      a[w] = h[w].First;
      b[w] = h[w].Second;
    }
    V::StoreCvs(a, out);
    V::StoreCvs(b, out + V::kLanes);
  }
};

// As Blake3ChunksPortable, in groups of kLanes. Of the chunks left over,
// up to NarrowerMost go to Narrower, a kernel of the same shape; more fill
// one last group of V with lanes to spare.
template <typename V, auto Narrower, std::size_t NarrowerMost>
inline void Chunks(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                   const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  for (std::size_t done = 0; done < count; done += V::kLanes) {
    const std::size_t lanes = std::min(count - done, V::kLanes);
    if (lanes <= NarrowerMost) {
      Narrower(key, flags, counter + done, chunks + done * kChunkBytes, lanes, cvs + done);
      return;
    }
    HashLanes<V>(key, flags, kChunkStart, kChunkEnd, counter + done, true,
                 chunks + done * kChunkBytes, lanes, kBlocksPerChunk, cvs + done);
  }
}

// As Blake3ParentsPortable, in groups as Chunks makes them. Each group reads
// all its children before it writes, so out may be children.
template <typename V, auto Narrower, std::size_t NarrowerMost>
inline void Parents(const std::uint32_t (&key)[8], std::uint32_t flags,
                    const std::uint32_t (*children)[8], std::size_t count,
                    std::uint32_t (*out)[8]) {
  for (std::size_t done = 0; done < count; done += V::kLanes) {
    const std::size_t lanes = std::min(count - done, V::kLanes);
    if (lanes <= NarrowerMost) {
      Narrower(key, flags, children + 2 * done, lanes, out + done);
      return;
    }
    HashLanes<V>(key, flags | kParent, 0, 0, 0, false,
                 reinterpret_cast<const std::uint8_t*>(children + 2 * done), lanes, 1, out + done);
  }
}

}  // namespace blake3
