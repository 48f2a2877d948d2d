#pragma once

// MD5 and RIPEMD-160 end a message the same way: the buffered bytes, 0x80,
// zeros, and the bit count as 8 little-endian bytes ending the last of one
// or two 64-byte blocks; their digest is the chaining words, each
// little-endian. Built here by hand, so that tests can check counts no test
// message can reach.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/oracle.h"

namespace padding {

// The final blocks of a message of bitCount bits whose last bitCount / 8 % 64
// bytes are at the start of buffered.
inline oracle::Bytes LittleEndianFinalBlocks(const void* buffered, std::uint64_t bitCount) {
  const std::size_t index = (bitCount / 8) % 64;
  oracle::Bytes blocks(index < 56 ? 64 : 128, 0);
  std::memcpy(blocks.data(), buffered, index);
  blocks[index] = 0x80;
  for (std::size_t byte = 0; byte < 8; ++byte) {
    blocks[blocks.size() - 8 + byte] = static_cast<std::uint8_t>(bitCount >> (8 * byte));
  }
  return blocks;
}

// The hex digest of chaining words written little-endian.
inline std::string LittleEndianDigestHex(const std::uint32_t* words, std::size_t count) {
  oracle::Bytes digest(4 * count);
  for (std::size_t byte = 0; byte < digest.size(); ++byte) {
    digest[byte] = static_cast<std::uint8_t>(words[byte / 4] >> (8 * (byte % 4)));
  }
  return oracle::Hex(digest);
}

}  // namespace padding
