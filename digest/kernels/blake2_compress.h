#pragma once

// BLAKE2b's and BLAKE2s's compression in plain C++. Every path of either
// engine offers the same two functions: whole blocks that more bytes follow,
// and the message's last block, compressed as the last.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake2_variants.h"

// count whole blocks at any address, none of them the message's last: each
// is counted, then compressed.
void Blake2bBlocksPortable(Blake2bState& state, const std::uint8_t* blocks, std::size_t count);
void Blake2sBlocksPortable(Blake2sState& state, const std::uint8_t* blocks, std::size_t count);

// The message's last block, whole, its bytes (none to a whole block) followed
// by zeros: they are counted, and the block compressed as the last.
void Blake2bLastPortable(Blake2bState& state, const std::uint8_t* block, std::uint32_t bytes);
void Blake2sLastPortable(Blake2sState& state, const std::uint8_t* block, std::uint32_t bytes);
