#include "digest/kernels/sha256_compress.h"

#include "digest/kernels/block_words.h"
#include "digest/kernels/sha256_constants.h"
#include "digest/kernels/sha2_rounds.h"

void Sha256CompressWords(std::uint32_t (&hash)[8], std::uint32_t (&window)[16]) {
  sha2::Compress<Sha256Functions>(hash, window, kSha256RoundConstants);
}

void Sha256BlocksPortable(std::uint32_t (&hash)[8], std::uint32_t (&window)[16],
                          const std::uint8_t* blocks, std::size_t count) {
  block_words::CompressThroughWindow(hash, window, blocks, count, Sha256CompressWords);
}
