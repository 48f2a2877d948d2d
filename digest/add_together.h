#pragma once

// Several engines' Adds of the same bytes, with the whole blocks taken from
// the caller's bytes compressed by one function that advances them all at
// once. Everything else (the bytes that complete a pending block, the tail
// after the last whole block, the counts) goes through each engine's own
// Add, so each context ends exactly as its own Add would leave it. Internal
// to the digest library.
//
// A member is a small handle on one engine's context with:
//   Taken()         the bytes it has taken so far (any number of low bits
//                   that cover Block)
//   Add(bytes, n)   the engine's own Add
//   Count(n)        counts n bytes that the joint function compresses

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace add_together {

// compressBlocks(blocks, count) advances every member over count whole
// blocks of Block bytes. When the members wait on different numbers of
// bytes, or there is no whole block, each takes everything through its own
// Add.
template <std::uint32_t Block, typename CompressBlocks, typename First, typename... Others>
void Add(const void* data, std::uint32_t length, CompressBlocks compressBlocks, First first,
         Others... others) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const auto fill = static_cast<std::uint32_t>(first.Taken() % Block);
  const bool inStep = ((others.Taken() % Block == fill) && ...);
  const std::uint32_t head = fill == 0 ? 0 : std::min(length, Block - fill);
  const std::uint32_t whole = (length - head) / Block;
  if (!inStep || whole == 0) {
    first.Add(bytes, length);
    (others.Add(bytes, length), ...);
    return;
  }
  first.Add(bytes, head);
  (others.Add(bytes, head), ...);
  bytes += head;
  first.Count(whole * Block);
  (others.Count(whole * Block), ...);
  compressBlocks(bytes, std::size_t{whole});
  bytes += std::size_t{whole} * Block;
  const std::uint32_t tail = length - head - whole * Block;
  first.Add(bytes, tail);
  (others.Add(bytes, tail), ...);
}

}  // namespace add_together
