#pragma once

// XXH3's stripe loop (digest/kernels/xxh3_stripes.h) on x86-64's vectors,
// each kernel in a file of its own compiled for its instructions: SSE2 (any
// x86-64) holds the eight lanes in four registers, AVX2 in two, AVX-512
// (F and BW) in one.

#include <cstddef>
#include <cstdint>

std::uint32_t Xxh3StripesSse2(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                              const std::uint8_t* data, std::size_t count);
std::uint32_t Xxh3StripesAvx2(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                              const std::uint8_t* data, std::size_t count);
std::uint32_t Xxh3StripesAvx512(std::uint64_t (&lanes)[8], std::uint32_t stripe,
                                const std::uint8_t* data, std::size_t count);
