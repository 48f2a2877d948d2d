#include "digest/blake3.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/blake3_rounds.h"
#include "digest/kernels/byte_order.h"
#include "digest/paths/path_table.h"

namespace {

using blake3::kBlockBytes;
using blake3::kChunkBytes;

static_assert(kBlake3ChunkBytes == kChunkBytes);
static_assert(kBlake3MostRunChunks * kChunkBytes <= (std::uint64_t{1} << 32));

// Chunks per batch of a subtree: hashed together, then reduced to one value
// through parents that also run side by side.
constexpr std::uint64_t kBatchChunks = 64;

void LoadWords(const std::uint8_t* bytes, std::uint32_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) words[i] = byte_order::LoadLittle32(bytes + 4 * i);
}

void ResetChunk(Blake3Context& ctx) {
  std::copy(ctx.Mode.Key, ctx.Mode.Key + 8, ctx.ChunkCv);
  ctx.BlocksDone = 0;
  ctx.PendingLength = 0;
}

std::uint32_t ChunkStartFlag(const Blake3Context& ctx) {
  return ctx.BlocksDone == 0 ? blake3::kChunkStart : 0;
}

// Pushes a complete subtree right of those on the stack, merging each pair
// of equal ones: the stack keeps one value per bit set in Chunks. More bytes
// follow, so none of the parents made here is the root.
void Push(Blake3Context& ctx, const std::uint32_t (&cv)[8], std::uint64_t chunks) {
  std::copy(cv, cv + 8, ctx.Stack[ctx.Depth]);
  ++ctx.Depth;
  ctx.Chunks += chunks;
  const auto parents = Paths().Kernels.Blake3Parents;
  while (ctx.Depth > static_cast<std::uint32_t>(std::popcount(ctx.Chunks))) {
    --ctx.Depth;
    parents(ctx.Mode.Key, ctx.Mode.Flags, ctx.Stack + ctx.Depth - 1, 1, ctx.Stack + ctx.Depth - 1);
  }
}

// Compresses the whole block that waits, known not to be the input's last.
void CompressPending(Blake3Context& ctx) {
  std::uint32_t block[16];
  LoadWords(ctx.Pending, block, 16);
  const bool chunkEnds = ctx.BlocksDone + 1 == blake3::kBlocksPerChunk;
  std::uint32_t out[16];
  Blake3CompressPortable(ctx.ChunkCv, block, ctx.Chunks, kBlockBytes,
                         ctx.Mode.Flags | ChunkStartFlag(ctx) | (chunkEnds ? blake3::kChunkEnd : 0),
                         out);
  std::copy(out, out + 8, ctx.ChunkCv);
  ctx.PendingLength = 0;
  if (!chunkEnds) {
    ++ctx.BlocksDone;
    return;
  }
  const std::uint32_t cv[8] = {out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7]};
  Push(ctx, cv, 1);
  ResetChunk(ctx);
}

// The chaining value of count chunks (a power of two) from chunk number
// first (a multiple of count).
void Subtree(const Blake3Mode& mode, std::uint64_t first, const std::uint8_t* data,
             std::uint64_t count, std::uint32_t (&cv)[8]) {
  const KernelSet& k = Paths().Kernels;
  // The values of complete batches not merged yet, one per level at most.
  std::uint32_t levels[kBlake3MostSubtrees][8];
  std::size_t depth = 0;
  const std::uint64_t batch = std::min(count, kBatchChunks);
  for (std::uint64_t done = 0; done < count; done += batch) {
    std::uint32_t cvs[kBatchChunks][8];
    k.Blake3Chunks(mode.Key, mode.Flags, first + done, data + done * kChunkBytes, batch, cvs);
    for (std::uint64_t n = batch / 2; n > 0; n /= 2)
      k.Blake3Parents(mode.Key, mode.Flags, cvs, n, cvs);
    std::copy(cvs[0], cvs[0] + 8, levels[depth]);
    ++depth;
    // After batch j (from one), as many merges as j has trailing zeros.
    for (std::uint64_t j = done / batch + 1; j % 2 == 0; j /= 2) {
      --depth;
      k.Blake3Parents(mode.Key, mode.Flags, levels + depth - 1, 1, levels + depth - 1);
    }
  }
  std::copy(levels[0], levels[0] + 8, cv);
}

// The root node: the input to the compressions that give the output.
struct Node {
  std::uint32_t Cv[8];
  std::uint32_t Block[16];
  std::uint64_t Counter;
  std::uint32_t Length;
  std::uint32_t Flags;
};

}  // namespace

Blake3Mode Blake3HashMode() {
  Blake3Mode mode{};
  std::copy(blake3::kIv, blake3::kIv + 8, mode.Key);
  return mode;
}

Blake3Mode Blake3KeyedMode(const std::uint8_t (&key)[32]) {
  Blake3Mode mode{};
  LoadWords(key, mode.Key, 8);
  mode.Flags = blake3::kKeyedHash;
  return mode;
}

Blake3Mode Blake3DeriveKeyMode(std::string_view context) {
  Blake3Mode contextMode = Blake3HashMode();
  contextMode.Flags = blake3::kDeriveKeyContext;
  Blake3Context ctx;
  Blake3Start(ctx, contextMode, blake3::kKeyBytes);
  for (std::string_view rest = context; !rest.empty();) {
    const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(rest.size(), 1u << 30));
    Blake3Add(ctx, rest.data(), piece);
    rest.remove_prefix(piece);
  }
  std::uint8_t key[blake3::kKeyBytes];
  Blake3Finish(ctx, key);
  Blake3Mode mode{};
  LoadWords(key, mode.Key, 8);
  mode.Flags = blake3::kDeriveKeyMaterial;
  return mode;
}

void Blake3Start(Blake3Context& ctx, const Blake3Mode& mode, std::uint32_t outputLength) {
  ctx.Mode = mode;
  ctx.OutputLength = outputLength;
  ctx.Chunks = 0;
  ctx.Depth = 0;
  ResetChunk(ctx);
}

void Blake3Add(Blake3Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    if (ctx.PendingLength == kBlockBytes) CompressPending(ctx);
    // Whole chunks straight from the input, all but the last byte's chunk.
    if (ctx.BlocksDone == 0 && ctx.PendingLength == 0 && length > kChunkBytes) {
      const std::uint32_t chunks = (length - 1) / kChunkBytes;
      Blake3Run run;
      Blake3HashRun(ctx.Mode, ctx.Chunks, bytes, chunks, run);
      Blake3AddRun(ctx, run);
      bytes += std::size_t{chunks} * kChunkBytes;
      length -= chunks * static_cast<std::uint32_t>(kChunkBytes);
      continue;
    }
    const std::uint32_t take =
        std::min(length, static_cast<std::uint32_t>(kBlockBytes) - ctx.PendingLength);
    std::memcpy(ctx.Pending + ctx.PendingLength, bytes, take);
    ctx.PendingLength += take;
    bytes += take;
    length -= take;
  }
}

void Blake3Finish(const Blake3Context& ctx, std::uint8_t* out) {
  Node node{};
  std::copy(ctx.ChunkCv, ctx.ChunkCv + 8, node.Cv);
  std::uint8_t last[kBlockBytes] = {};
  std::memcpy(last, ctx.Pending, ctx.PendingLength);
  LoadWords(last, node.Block, 16);
  node.Counter = ctx.Chunks;
  node.Length = ctx.PendingLength;
  node.Flags = ctx.Mode.Flags | ChunkStartFlag(ctx) | blake3::kChunkEnd;
  // Each value on the stack is the left child of the node above the one so far.
  for (std::uint32_t i = ctx.Depth; i-- > 0;) {
    std::uint32_t words[16];
    Blake3CompressPortable(node.Cv, node.Block, node.Counter, node.Length, node.Flags, words);
    std::copy(ctx.Stack[i], ctx.Stack[i] + 8, node.Block);
    std::copy(words, words + 8, node.Block + 8);
    std::copy(ctx.Mode.Key, ctx.Mode.Key + 8, node.Cv);
    node.Counter = 0;
    node.Length = kBlockBytes;
    node.Flags = ctx.Mode.Flags | blake3::kParent;
  }
  // The root's output, 64 bytes for each value of its counter.
  for (std::uint64_t block = 0, done = 0; done < ctx.OutputLength; ++block, done += kBlockBytes) {
    std::uint32_t words[16];
    Blake3CompressPortable(node.Cv, node.Block, block, node.Length, node.Flags | blake3::kRoot,
                           words);
    std::uint8_t bytes[kBlockBytes];
    byte_order::StoreLittle32(bytes, words, 16);
    std::memcpy(out + done, bytes, std::min<std::uint64_t>(kBlockBytes, ctx.OutputLength - done));
  }
}

void Blake3HashRun(const Blake3Mode& mode, std::uint64_t firstChunk, const std::uint8_t* data,
                   std::uint64_t chunkCount, Blake3Run& run) {
  // The largest complete subtree that starts at done and fits in what is left.
  auto sizeAt = [&](std::uint64_t done) {
    const std::uint64_t at = firstChunk + done;
    const std::uint64_t size = std::bit_floor(chunkCount - done);
    return at == 0 ? size : std::min(size, at & (~at + 1));
  };
  const KernelSet& k = Paths().Kernels;
  run.Count = 0;
  for (std::uint64_t done = 0; done < chunkCount;) {
    const std::uint64_t size = sizeAt(done);
    if (size >= kBatchChunks) {
      Blake3Subtree& subtree = run.Subtrees[run.Count++];
      Subtree(mode, firstChunk + done, data + done * kChunkBytes, size, subtree.Cv);
      subtree.Chunks = size;
      done += size;
      continue;
    }
    // Neighbouring small subtrees share one batch of chunks, so that the
    // lanes stay full; each is then reduced within its part of the batch.
    std::uint64_t end = done;
    while (end < chunkCount && sizeAt(end) < kBatchChunks &&
           end - done + sizeAt(end) <= kBatchChunks) {
      end += sizeAt(end);
    }
    std::uint32_t cvs[kBatchChunks][8];
    k.Blake3Chunks(mode.Key, mode.Flags, firstChunk + done, data + done * kChunkBytes, end - done,
                   cvs);
    for (std::uint64_t at = done; at < end;) {
      const std::uint64_t small = sizeAt(at);
      std::uint32_t(*part)[8] = cvs + (at - done);
      for (std::uint64_t n = small / 2; n > 0; n /= 2)
        k.Blake3Parents(mode.Key, mode.Flags, part, n, part);
      Blake3Subtree& subtree = run.Subtrees[run.Count++];
      std::copy(part[0], part[0] + 8, subtree.Cv);
      subtree.Chunks = small;
      at += small;
    }
    done = end;
  }
}

void Blake3AddRun(Blake3Context& ctx, const Blake3Run& run) {
  if (ctx.PendingLength == kBlockBytes) CompressPending(ctx);
  for (std::uint32_t i = 0; i < run.Count; ++i)
    Push(ctx, run.Subtrees[i].Cv, run.Subtrees[i].Chunks);
}
