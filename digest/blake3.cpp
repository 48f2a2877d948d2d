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

// Chunks per batch of a subtree: hashed together, then reduced through
// parents that also run side by side.
constexpr std::uint64_t kBatchChunks = 256;

using Cv = std::uint32_t[8];

const Blake3Kernels& Kernels() { return *Paths().KernelOf<Algorithm::Blake3>(); }

void LoadWords(const std::uint8_t* bytes, std::uint32_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) words[i] = byte_order::LoadLittle32(bytes + 4 * i);
}

// The chaining value a node's compression gives, the node not being the root.
void ValueOf(const Blake3Node& node, Cv& cv) {
  std::uint32_t out[16];
  Blake3CompressPortable(node.Cv, node.Block, node.Counter, node.Length, node.Flags, out);
  std::copy(out, out + 8, cv);
}

Blake3Node ParentNode(const Blake3Mode& mode, const Cv& left, const Cv& right) {
  Blake3Node node{};
  std::copy(mode.Key, mode.Key + 8, node.Cv);
  std::copy(left, left + 8, node.Block);
  std::copy(right, right + 8, node.Block + 8);
  node.Length = kBlockBytes;
  node.Flags = mode.Flags | blake3::kParent;
  return node;
}

// The last block of a whole chunk, after the fifteen before it.
Blake3Node ChunkNode(const Blake3Mode& mode, std::uint64_t counter, const std::uint8_t* chunk) {
  Blake3Node node{};
  std::copy(mode.Key, mode.Key + 8, node.Cv);
  node.Counter = counter;
  node.Length = kBlockBytes;
  for (std::size_t b = 0; b < blake3::kBlocksPerChunk; ++b) {
    LoadWords(chunk + b * kBlockBytes, node.Block, 16);
    node.Flags = mode.Flags | (b == 0 ? blake3::kChunkStart : 0);
    if (b + 1 == blake3::kBlocksPerChunk) {
      node.Flags |= blake3::kChunkEnd;
      break;
    }
    ValueOf(node, node.Cv);
  }
  return node;
}

void ResetChunk(Blake3Context& ctx) {
  std::copy(ctx.Mode.Key, ctx.Mode.Key + 8, ctx.ChunkCv);
  ctx.BlocksDone = 0;
  ctx.PendingLength = 0;
}

// Pushes a complete subtree right of those on the stack, merging each pair
// of equal ones: the stack keeps one value per bit set in Chunks. More bytes
// follow, so none of the parents made here is the root.
void Push(Blake3Context& ctx, const Cv& cv, std::uint64_t chunks) {
  std::copy(cv, cv + 8, ctx.Stack[ctx.Depth]);
  ++ctx.Depth;
  ctx.Chunks += chunks;
  const auto parents = Kernels().Parents;
  while (ctx.Depth > static_cast<std::uint32_t>(std::popcount(ctx.Chunks))) {
    --ctx.Depth;
    parents(ctx.Mode.Key, ctx.Mode.Flags, ctx.Stack + ctx.Depth - 1, 1, ctx.Stack + ctx.Depth - 1);
  }
}

// More bytes come: a held subtree is not the last, nor is a whole block
// that waits, and a whole chunk under way is done.
void MoreFollows(Blake3Context& ctx) {
  if (ctx.HeldChunks != 0) {
    Cv cv;
    ValueOf(ctx.Held, cv);
    Push(ctx, cv, ctx.HeldChunks);
    ctx.HeldChunks = 0;
    return;
  }
  if (ctx.PendingLength != kBlockBytes) return;
  std::uint32_t block[16];
  LoadWords(ctx.Pending, block, 16);
  const bool chunkEnds = ctx.BlocksDone + 1 == blake3::kBlocksPerChunk;
  const std::uint32_t flags = ctx.Mode.Flags | (ctx.BlocksDone == 0 ? blake3::kChunkStart : 0) |
                              (chunkEnds ? blake3::kChunkEnd : 0);
  std::uint32_t out[16];
  Blake3CompressPortable(ctx.ChunkCv, block, ctx.Chunks, kBlockBytes, flags, out);
  std::copy(out, out + 8, ctx.ChunkCv);
  ctx.PendingLength = 0;
  ++ctx.BlocksDone;
  if (chunkEnds) {
    Push(ctx, ctx.ChunkCv, 1);
    ResetChunk(ctx);
  }
}

// The top of the complete subtree of count chunks (a power of two) from
// chunk number first (a multiple of count).
Blake3Node SubtreeTop(const Blake3Mode& mode, std::uint64_t first, const std::uint8_t* data,
                      std::uint64_t count) {
  if (count == 1) return ChunkNode(mode, first, data);
  const Blake3Kernels& k = Kernels();
  // The values of complete batches not merged yet, one per level at most.
  Cv levels[kBlake3MostSubtrees];
  std::size_t depth = 0;
  const std::uint64_t batch = std::min(count, kBatchChunks);
  for (std::uint64_t done = 0; done < count; done += batch) {
    Cv cvs[kBatchChunks];
    k.Chunks(mode.Key, mode.Flags, first + done, data + done * kChunkBytes, batch, cvs);
    if (batch == count) {
      for (std::uint64_t n = batch / 2; n > 1; n /= 2) k.Parents(mode.Key, mode.Flags, cvs, n, cvs);
      return ParentNode(mode, cvs[0], cvs[1]);
    }
    for (std::uint64_t n = batch / 2; n > 0; n /= 2) k.Parents(mode.Key, mode.Flags, cvs, n, cvs);
    std::copy(cvs[0], cvs[0] + 8, levels[depth]);
    ++depth;
    // After batch j (from one), as many merges as j has trailing zeros, but
    // the last, which is the top.
    const bool last = done + batch == count;
    for (std::uint64_t j = done / batch + 1; j % 2 == 0 && !(last && depth == 2); j /= 2) {
      --depth;
      k.Parents(mode.Key, mode.Flags, levels + depth - 1, 1, levels + depth - 1);
    }
  }
  return ParentNode(mode, levels[0], levels[1]);
}

// The largest complete subtree that starts at chunk number at and takes no
// more than left chunks.
std::uint64_t SubtreeSize(std::uint64_t at, std::uint64_t left) {
  const std::uint64_t size = std::bit_floor(left);
  return at == 0 ? size : std::min(size, at & (~at + 1));
}

}  // namespace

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
  ctx.HeldChunks = 0;
  ResetChunk(ctx);
}

void Blake3Add(Blake3Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    MoreFollows(ctx);
    // Whole chunks straight from the input.
    if (ctx.BlocksDone == 0 && ctx.PendingLength == 0 && length >= kChunkBytes) {
      const std::uint32_t chunks = length / kChunkBytes;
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
  Blake3Node node{};
  if (ctx.HeldChunks != 0) {
    node = ctx.Held;
  } else {
    std::copy(ctx.ChunkCv, ctx.ChunkCv + 8, node.Cv);
    std::uint8_t last[kBlockBytes] = {};
    std::memcpy(last, ctx.Pending, ctx.PendingLength);
    LoadWords(last, node.Block, 16);
    node.Counter = ctx.Chunks;
    node.Length = ctx.PendingLength;
    node.Flags =
        ctx.Mode.Flags | (ctx.BlocksDone == 0 ? blake3::kChunkStart : 0) | blake3::kChunkEnd;
  }
  // Each value on the stack is the left child of the node above the one so far.
  for (std::uint32_t i = ctx.Depth; i-- > 0;) {
    Cv right;
    ValueOf(node, right);
    node = ParentNode(ctx.Mode, ctx.Stack[i], right);
  }
  // The root's output, 64 bytes for each value of its counter.
  for (std::uint64_t block = 0, done = 0; done < ctx.OutputLength; ++block, done += kBlockBytes) {
    std::uint32_t words[16];
    Blake3CompressPortable(node.Cv, node.Block, block, node.Length, node.Flags | blake3::kRoot,
                           words);
    std::uint8_t bytes[kBlockBytes];
    byte_order::StoreLittle(bytes, words, 16);
    std::memcpy(out + done, bytes, std::min<std::uint64_t>(kBlockBytes, ctx.OutputLength - done));
  }
}

void Blake3HashRun(const Blake3Mode& mode, std::uint64_t firstChunk, const std::uint8_t* data,
                   std::uint64_t chunkCount, Blake3Run& run) {
  auto sizeAt = [&](std::uint64_t done) {
    return SubtreeSize(firstChunk + done, chunkCount - done);
  };
  // Each subtree's top: the last one's kept, the others' compressed.
  auto take = [&](const Blake3Node& top, std::uint64_t size, bool last) {
    Blake3Subtree& subtree = run.Subtrees[run.Count++];
    subtree.Chunks = size;
    if (last) {
      run.Top = top;
    } else {
      ValueOf(top, subtree.Cv);
    }
  };
  const Blake3Kernels& k = Kernels();
  run.Count = 0;
  for (std::uint64_t done = 0; done < chunkCount;) {
    const std::uint64_t size = sizeAt(done);
    if (size >= kBatchChunks) {
      take(SubtreeTop(mode, firstChunk + done, data + done * kChunkBytes, size), size,
           done + size == chunkCount);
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
    Cv cvs[kBatchChunks];
    k.Chunks(mode.Key, mode.Flags, firstChunk + done, data + done * kChunkBytes, end - done, cvs);
    for (std::uint64_t at = done; at < end;) {
      const std::uint64_t small = sizeAt(at);
      Cv* part = cvs + (at - done);
      const bool last = at + small == chunkCount;
      if (small == 1) {
        if (last) {
          take(ChunkNode(mode, firstChunk + at, data + at * kChunkBytes), 1, true);
        } else {
          Blake3Subtree& subtree = run.Subtrees[run.Count++];
          std::copy(part[0], part[0] + 8, subtree.Cv);
          subtree.Chunks = 1;
        }
      } else {
        for (std::uint64_t n = small / 2; n > 1; n /= 2)
          k.Parents(mode.Key, mode.Flags, part, n, part);
        take(ParentNode(mode, part[0], part[1]), small, last);
      }
      at += small;
    }
    done = end;
  }
}

void Blake3AddRun(Blake3Context& ctx, const Blake3Run& run) {
  MoreFollows(ctx);
  for (std::uint32_t i = 0; i + 1 < run.Count; ++i) {
    Push(ctx, run.Subtrees[i].Cv, run.Subtrees[i].Chunks);
  }
  ctx.Held = run.Top;
  ctx.HeldChunks = run.Subtrees[run.Count - 1].Chunks;
}

void Blake3HashSubtree(Blake3Context& part, const Blake3Mode& mode, std::uint64_t firstChunk,
                       const std::uint8_t* data, std::uint64_t chunkCount) {
  Blake3Start(part, mode, 0);
  part.Held = SubtreeTop(mode, firstChunk, data, chunkCount);
  part.HeldChunks = chunkCount;
}

void Blake3JoinSubtree(Blake3Context& whole, const Blake3Context& part) {
  MoreFollows(whole);
  whole.Held = part.Held;
  whole.HeldChunks = part.HeldChunks;
}
