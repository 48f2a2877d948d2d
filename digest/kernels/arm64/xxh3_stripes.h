#pragma once

// XXH3's stripe loop (digest/kernels/xxh3_stripes.h) on NEON: the eight
// lanes in four registers.

#include <cstddef>
#include <cstdint>

std::uint32_t Xxh3StripesNeon(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                              const std::uint8_t* data, std::size_t count);
