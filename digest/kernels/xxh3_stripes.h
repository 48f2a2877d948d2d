#pragma once

// XXH3's loop over long inputs: each 64-byte stripe accumulated into the
// eight 64-bit lanes with the secret's 64 bytes that start at 8 times the
// stripe's place in its block, the lanes scrambled after a block's last
// stripe. The plain C++ kernel; vector ones beside it in x86/ and arm64/.

#include <cstddef>
#include <cstdint>

// Accumulates count stripes at any address into lanes, the first of them at
// place `stripe` (0 to 15) of its block, and returns the place after the
// last. A block's last stripe is scrambled after, so only stripes known not
// to be the input's last may be given.
std::uint32_t Xxh3StripesPortable(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                                  const std::uint8_t* data, std::size_t count);
