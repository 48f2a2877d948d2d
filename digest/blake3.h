#pragma once

// BLAKE3: the plain hash, the keyed hash and key derivation, with output of
// any length. A mode (its key and flags) is made once per run; each input
// starts a context from it. The tree's shape lets whole 1 KiB chunks be
// hashed anywhere, on any thread, into complete subtrees (Blake3HashRun),
// which a context then takes in order (Blake3AddRun) as if it had been given
// the bytes themselves.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "digest/kernels/blake3_rounds.h"

struct Blake3Mode {
  std::uint32_t Key[8];
  std::uint32_t Flags;  // the domain flags every compression of the mode carries
  constexpr bool operator==(const Blake3Mode&) const = default;
};

constexpr Blake3Mode Blake3HashMode() {
  Blake3Mode mode{};
  for (int i = 0; i < 8; ++i) mode.Key[i] = blake3::kIv[i];
  return mode;
}
Blake3Mode Blake3KeyedMode(const std::uint8_t (&key)[32]);
// Key derivation under context: the context's key is derived here, once.
Blake3Mode Blake3DeriveKeyMode(std::string_view context);

// The input of one compression not yet made: the top of a subtree that may
// turn out to be the root, whose compressions then give the output.
struct Blake3Node {
  std::uint32_t Cv[8];
  std::uint32_t Block[16];
  std::uint64_t Counter;
  std::uint32_t Length;
  std::uint32_t Flags;
};

// Chunks up to 2^54, as many as a 64-bit byte count can reach: the chaining
// values of one complete subtree of each size the count so far holds.
inline constexpr int kBlake3MostSubtrees = 54;

struct Blake3Context {
  Blake3Mode Mode;
  std::uint32_t OutputLength;  // bytes Finish writes
  std::uint64_t Chunks;        // chunks the stack holds
  // The complete subtrees taken so far, largest first, one for each bit set
  // in Chunks.
  std::uint32_t Depth;
  std::uint32_t Stack[kBlake3MostSubtrees][8];
  // A complete subtree of HeldChunks chunks (none when 0) right of the
  // stack, held as its top until more bytes come, as it may be the last.
  std::uint64_t HeldChunks;
  Blake3Node Held;
  // Else the chunk under way, chunk number Chunks, after BlocksDone blocks,
  // with its next block's bytes; a whole block waits for more bytes too.
  std::uint32_t ChunkCv[8];
  std::uint32_t BlocksDone;
  std::uint32_t PendingLength;
  std::uint8_t Pending[64];
};

void Blake3Start(Blake3Context& ctx, const Blake3Mode& mode, std::uint32_t outputLength);
void Blake3Add(Blake3Context& ctx, const void* data, std::uint32_t length);
// Writes OutputLength bytes to out; ctx is left as it was.
void Blake3Finish(const Blake3Context& ctx, std::uint8_t* out);

inline constexpr std::uint32_t kBlake3ChunkBytes = 1024;

// A complete subtree: Chunks (a power of two) chunks from a chunk number
// that is a multiple of Chunks, and its chaining value.
struct Blake3Subtree {
  std::uint32_t Cv[8];
  std::uint64_t Chunks;
};

// The largest run a Blake3HashRun takes, in chunks, and the most subtrees
// such a run falls into (sizes rising to the largest, then falling).
inline constexpr std::uint64_t kBlake3MostRunChunks = std::uint64_t{1} << 22;
inline constexpr std::size_t kBlake3MostRunSubtrees =
    std::size_t{2} * std::bit_width(kBlake3MostRunChunks - 1);

// The complete subtrees a run of whole chunks falls into, in order. The
// last one's value is not made: Top holds its top instead, as the run may
// end the input.
struct Blake3Run {
  std::uint32_t Count;
  Blake3Subtree Subtrees[kBlake3MostRunSubtrees];
  Blake3Node Top;
};

// Hashes chunkCount (1 to kBlake3MostRunChunks) whole chunks at data, the
// first of them chunk number firstChunk of the input, into run.
void Blake3HashRun(const Blake3Mode& mode, std::uint64_t firstChunk, const std::uint8_t* data,
                   std::uint64_t chunkCount, Blake3Run& run);

// Takes a run's subtrees as Add would take its bytes; ctx must have taken
// exactly the bytes before the run's first chunk.
void Blake3AddRun(Blake3Context& ctx, const Blake3Run& run);

// A piece of the input hashed apart, on any thread, into a context of its
// own: the complete subtree of chunkCount chunks (a power of two) from chunk
// number firstChunk (a multiple of chunkCount), which part then holds as a
// context holds its last subtree.
void Blake3HashSubtree(Blake3Context& part, const Blake3Mode& mode, std::uint64_t firstChunk,
                       const std::uint8_t* data, std::uint64_t chunkCount);
// Takes part's subtree as Add would take its bytes; whole must have taken
// exactly the bytes before it.
void Blake3JoinSubtree(Blake3Context& whole, const Blake3Context& part);
