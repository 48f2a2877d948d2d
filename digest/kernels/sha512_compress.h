#pragma once

// SHA-512's compression in plain C++, which SHA-384 shares.

#include <cstddef>
#include <cstdint>

// One block, given as the sixteen big-endian word values of window, into
// hash; window is left holding the end of the message schedule.
void Sha512CompressWords(std::uint64_t (&hash)[8], std::uint64_t (&window)[16]);

// count blocks of message bytes at any address, window itself included,
// each through window into hash.
void Sha512BlocksPortable(std::uint64_t (&hash)[8], std::uint64_t (&window)[16],
                          const std::uint8_t* blocks, std::size_t count);
