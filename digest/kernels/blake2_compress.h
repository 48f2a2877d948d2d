#pragma once

// BLAKE2b's and BLAKE2s's compression in plain C++. Every kernel of either
// engine has this shape: count blocks at any address into state, each first
// counted as `counted` more bytes (a whole block; the message's last block,
// zeros after its bytes, counts its bytes alone) and compressed, with the
// final-block flag where last is set (one block then).

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake2_variants.h"

void Blake2bCompressPortable(Blake2bState& state, const std::uint8_t* blocks, std::size_t count,
                             std::uint32_t counted, bool last);
void Blake2sCompressPortable(Blake2sState& state, const std::uint8_t* blocks, std::size_t count,
                             std::uint32_t counted, bool last);
