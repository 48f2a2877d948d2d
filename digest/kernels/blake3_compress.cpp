#include "digest/kernels/blake3_compress.h"

#include <algorithm>
#include <bit>

#include "digest/kernels/blake3_rounds.h"
#include "digest/kernels/byte_order.h"

namespace {

struct WordOps {
  using Word = std::uint32_t;
  static Word Add(Word a, Word b) { return a + b; }
  static Word Xor(Word a, Word b) { return a ^ b; }
  template <int N>
  static Word Ror(Word x) {
    return std::rotr(x, N);
  }
};

// The state after the rounds, before the feed-forward.
void Permuted(const std::uint32_t (&cv)[8], const std::uint32_t (&block)[16], std::uint64_t counter,
              std::uint32_t blockLength, std::uint32_t flags, std::uint32_t (&v)[16]) {
  std::copy(cv, cv + 8, v);
  std::copy(blake3::kIv, blake3::kIv + 4, v + 8);
  v[12] = static_cast<std::uint32_t>(counter);
  v[13] = static_cast<std::uint32_t>(counter >> 32);
  v[14] = blockLength;
  v[15] = flags;
  blake3::Rounds<WordOps>(v, block);
}

void ChainingValue(std::uint32_t (&cv)[8], const std::uint32_t (&block)[16], std::uint64_t counter,
                   std::uint32_t flags) {
  std::uint32_t v[16];
  Permuted(cv, block, counter, blake3::kBlockBytes, flags, v);
  for (int i = 0; i < 8; ++i) cv[i] = v[i] ^ v[i + 8];
}

}  // namespace

void Blake3CompressPortable(const std::uint32_t (&cv)[8], const std::uint32_t (&block)[16],
                            std::uint64_t counter, std::uint32_t blockLength, std::uint32_t flags,
                            std::uint32_t (&out)[16]) {
  std::uint32_t v[16];
  Permuted(cv, block, counter, blockLength, flags, v);
  for (int i = 0; i < 8; ++i) {
    out[i] = v[i] ^ v[i + 8];
    out[i + 8] = v[i + 8] ^ cv[i];
  }
}

void Blake3ChunksPortable(const std::uint32_t (&key)[8], std::uint32_t flags, std::uint64_t counter,
                          const std::uint8_t* chunks, std::size_t count, std::uint32_t (*cvs)[8]) {
  for (std::size_t c = 0; c < count; ++c) {
    std::uint32_t cv[8];
    std::copy(key, key + 8, cv);
    for (std::size_t b = 0; b < blake3::kBlocksPerChunk; ++b) {
      const std::uint8_t* bytes = chunks + c * blake3::kChunkBytes + b * blake3::kBlockBytes;
      std::uint32_t block[16];
      for (std::size_t w = 0; w < 16; ++w) block[w] = byte_order::LoadLittle32(bytes + 4 * w);
      const std::uint32_t ends = (b == 0 ? blake3::kChunkStart : 0) |
                                 (b + 1 == blake3::kBlocksPerChunk ? blake3::kChunkEnd : 0);
      ChainingValue(cv, block, counter + c, flags | ends);
    }
    std::copy(cv, cv + 8, cvs[c]);
  }
}

void Blake3ParentsPortable(const std::uint32_t (&key)[8], std::uint32_t flags,
                           const std::uint32_t (*children)[8], std::size_t count,
                           std::uint32_t (*out)[8]) {
  for (std::size_t p = 0; p < count; ++p) {
    std::uint32_t block[16];
    std::copy(children[2 * p], children[2 * p] + 8, block);
    std::copy(children[2 * p + 1], children[2 * p + 1] + 8, block + 8);
    std::uint32_t cv[8];
    std::copy(key, key + 8, cv);
    ChainingValue(cv, block, 0, flags | blake3::kParent);
    std::copy(cv, cv + 8, out[p]);
  }
}
