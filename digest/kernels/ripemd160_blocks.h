#pragma once

// RIPEMD-160's compression (ripemd160_steps.h) run alone, in plain C++.

#include <cstddef>
#include <cstdint>

// count 64-byte blocks at any address into the five chaining values.
void Ripemd160Blocks(std::uint32_t (&hash)[5], const std::uint8_t* blocks, std::size_t count);
