#pragma once

// BLAKE2b and BLAKE2s of RFC 7693, unkeyed, as b2sum and cksum compute them,
// with a digest of any whole number of bytes the algorithm table allows
// (BLAKE2b up to 64, BLAKE2s up to 32). Caller-owned plain contexts.

#include <cstdint>

#include "digest/kernels/blake2_variants.h"

// The message's last block is compressed unlike the others, so a block is
// compressed only when a byte after it arrives: Buffer may hold a whole one.
template <typename Variant>
struct Blake2Context {
  Blake2State<Variant> State;
  std::uint8_t Buffer[kBlake2BlockBytes<Variant>];
  std::uint32_t Pending;      // bytes in Buffer, none to a whole block
  std::uint32_t DigestBytes;  // as Start was given it
};
using Blake2bContext = Blake2Context<Blake2b>;
using Blake2sContext = Blake2Context<Blake2s>;

// digestBytes: a length the table allows the variant.
void Blake2bStart(Blake2bContext& ctx, std::uint32_t digestBytes);
void Blake2sStart(Blake2sContext& ctx, std::uint32_t digestBytes);
void Blake2bAdd(Blake2bContext& ctx, const void* data, std::uint32_t length);
void Blake2sAdd(Blake2sContext& ctx, const void* data, std::uint32_t length);
// Writes DigestBytes bytes to out.
void Blake2bFinish(Blake2bContext& ctx, std::uint8_t* out);
void Blake2sFinish(Blake2sContext& ctx, std::uint8_t* out);
