#pragma once

// The sponge's absorbing of whole blocks into Keccak-f[1600]'s state, in
// plain C++.

#include <cstddef>
#include <cstdint>

// The state as 25 lanes, lane (x, y) at x + 5y.
using KeccakState = std::uint64_t[25];

// XORs each of count blocks of rateBytes (a multiple of 8 below 200) at any
// address into the state's first lanes, each followed by the permutation.
void KeccakAbsorbPortable(KeccakState& state, const std::uint8_t* blocks, std::size_t count,
                          std::uint32_t rateBytes);
