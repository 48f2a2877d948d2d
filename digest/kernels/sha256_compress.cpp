#include "digest/kernels/sha256_compress.h"

#include <cstring>

#include "digest/kernels/block_words.h"
#include "digest/kernels/sha256_constants.h"
#include "digest/kernels/sha2_rounds.h"

void Sha256CompressWords(std::uint32_t (&hash)[8], std::uint32_t (&window)[16]) {
  std::uint32_t working[8];
  std::memcpy(working, hash, sizeof working);
  sha2::Pass<Sha256Functions, false>(working, window, kSha256RoundConstants);
  for (int first = 16; first < 64; first += 16)
    sha2::Pass<Sha256Functions, true>(working, window, kSha256RoundConstants + first);
  for (int i = 0; i < 8; ++i) hash[i] += working[i];
}

void Sha256BlocksPortable(std::uint32_t (&hash)[8], std::uint32_t (&window)[16],
                          const std::uint8_t* blocks, std::size_t count) {
  block_words::CompressThroughWindow(hash, window, blocks, count, Sha256CompressWords);
}
