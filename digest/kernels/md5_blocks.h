#pragma once

// MD5's compression (md5_steps.h) run alone, in plain C++.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into the four chaining values.
void Md5Blocks(std::uint32_t (&hash)[4], const std::uint8_t* blocks, std::size_t count);
