#pragma once

// SM3's compression in plain C++.

#include <cstddef>
#include <cstdint>

// One block, given as the sixteen big-endian word values of window, into
// hash; window is left holding the end of the message expansion.
void Sm3CompressWords(std::uint32_t (&hash)[8], std::uint32_t (&window)[16]);

// count blocks of message bytes at any address, window itself included,
// each through window into hash.
void Sm3BlocksPortable(std::uint32_t (&hash)[8], std::uint32_t (&window)[16],
                       const std::uint8_t* blocks, std::size_t count);
