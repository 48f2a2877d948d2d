#include "digest/kernels/sm3_compress.h"

#include "digest/kernels/block_words.h"
#include "digest/kernels/sm3_rounds.h"

namespace {

// W_j and W'_j from a ring of sixteen words, W_{j+4} computed as round j
// asks for W'_j, over the word it no longer needs.
struct RollingSchedule {
  std::uint32_t (&ring)[16];

  struct Pair {
    std::uint32_t w, wPrime;
  };
  template <int J>
  [[gnu::always_inline]] Pair Words(std::integral_constant<int, J> /*round*/) {
    constexpr int ahead = J + 4;
    if constexpr (ahead >= 16) {
      ring[ahead % 16] =
          sm3::Expand(ring[(ahead - 16) % 16], ring[(ahead - 13) % 16], ring[(ahead - 9) % 16],
                      ring[(ahead - 6) % 16], ring[(ahead - 3) % 16]);
    }
    return {ring[J % 16], ring[J % 16] ^ ring[ahead % 16]};
  }
};

}  // namespace

[[gnu::flatten]] void Sm3CompressWords(std::uint32_t (&hash)[8], std::uint32_t (&window)[16]) {
  RollingSchedule schedule{window};
  sm3::Compress(hash, schedule);
}

void Sm3BlocksPortable(std::uint32_t (&hash)[8], std::uint32_t (&window)[16],
                       const std::uint8_t* blocks, std::size_t count) {
  block_words::CompressThroughWindow(hash, window, blocks, count, Sm3CompressWords);
}
