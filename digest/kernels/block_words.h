#pragma once

// The portable way SHA-1, SHA-256 and SHA-512 compress whole blocks: each
// block is moved into a window of sixteen words, turned into big-endian
// word values there, and the compression runs over that window, which it
// overwrites with its rolling message schedule.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace block_words {

// Turns words read from the message into their big-endian values, in place.
template <typename W>
void ConvertWords(W* words, std::uint32_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if constexpr (sizeof(W) == 4) {
        words[i] = __builtin_bswap32(words[i]);
      } else {
        words[i] = __builtin_bswap64(words[i]);
      }
    }
  }
}

// count blocks of message bytes, which may lie in window itself, through
// compress(hash, window).
template <typename W, std::size_t HashWords, typename Compress>
void CompressThroughWindow(W (&hash)[HashWords], W (&window)[16], const std::uint8_t* blocks,
                           std::size_t count, Compress compress) {
  for (; count != 0; --count, blocks += sizeof window) {
    std::memmove(window, blocks, sizeof window);
    ConvertWords(window, 16);
    compress(hash, window);
  }
}

}  // namespace block_words
