#pragma once

// The walk over stripes and blocks that every XXH3 stripe kernel shares;
// each kernel brings its own accumulate and scramble on lanes held as it
// likes. Everything here has internal linkage, so that no copy built for one
// instruction set can stand in for another's at link time.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/xxhash_constants.h"

namespace {

// Accumulate(lanes, stripe, secret) takes one stripe with the secret's 64
// bytes from `secret`; Scramble(lanes) ends a block. Both are template
// arguments, so that they inline into the loops, and whole blocks run with
// the secret's offsets known at compile time.
template <auto Accumulate, auto Scramble, typename Lanes>
std::uint32_t WalkStripes(Lanes& lanes, std::uint32_t stripe, const std::uint8_t* data,
                          std::size_t count) {
  using xxhash::kBlockBytes;
  using xxhash::kSecret;
  using xxhash::kStripeBytes;
  using xxhash::kStripesPerBlock;
  const auto take = [&](std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, ++stripe, data += kStripeBytes)
      Accumulate(lanes, data, kSecret.data() + 8 * std::size_t{stripe});
    count -= n;
    if (stripe == kStripesPerBlock) {
      Scramble(lanes);
      stripe = 0;
    }
  };
  if (stripe != 0) take(std::min(count, kStripesPerBlock - stripe));
  for (; count >= kStripesPerBlock; count -= kStripesPerBlock, data += kBlockBytes) {
    for (std::size_t i = 0; i < kStripesPerBlock; ++i)
      Accumulate(lanes, data + kStripeBytes * i, kSecret.data() + 8 * i);
    Scramble(lanes);
  }
  take(count);
  return stripe;
}

}  // namespace
