#pragma once

// WHIRLPOOL's S-box and the tables built from it, shared by the portable
// compression and the vector rounds.

#include <array>
#include <cstdint>

// The S-box merged with the rows of the diffusion matrix: Tt[x] is T0[x]
// rotated right by 8t bits. RoundConstants[0] is unused.
using WhirlpoolTable = std::array<std::uint64_t, 256>;
extern const WhirlpoolTable T0, T1, T2, T3, T4, T5, T6, T7;
extern const std::array<std::uint64_t, 11> RoundConstants;

// The S-box itself, 64-byte aligned.
extern const std::array<std::uint8_t, 256> kWhirlpoolSbox;
