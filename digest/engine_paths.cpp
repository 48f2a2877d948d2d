#include "digest/engine_paths.h"

#include <array>

#include "digest/block_kernels.h"
#include "digest/cpu_features.h"
#include "digest/stitched_blocks.h"
#include "digest/word_block.h"

#if VERITOND_X86_64
#include "digest/crc32_clmul.h"
#include "digest/sha512_avx.h"
#include "digest/sha_ni.h"
#include "digest/whirlpool_avx512.h"
#endif

namespace {

struct Choice {
  std::array<EnginePath, AlgorithmCount> Paths;
  BlockKernels Kernels;
};

Choice Portable() {
  Choice choice{};
  choice.Paths.fill(EnginePath::Portable);
  choice.Kernels.Sha1Blocks = [](Sha1Context& ctx, const std::uint8_t* blocks, std::size_t count) {
    word_block::CompressThroughBuffer(ctx, blocks, count, Sha1Compress);
  };
  choice.Kernels.Sha256Blocks = [](Sha256Context& ctx, const std::uint8_t* blocks,
                                   std::size_t count) {
    word_block::CompressThroughBuffer(ctx, blocks, count, Sha256Compress);
  };
  choice.Kernels.Sha512Blocks = [](Sha512Context& ctx, const std::uint8_t* blocks,
                                   std::size_t count) {
    word_block::CompressThroughBuffer(ctx, blocks, count, Sha512Compress);
  };
  choice.Kernels.Md5Ripemd160Blocks = Md5Ripemd160Blocks;
  return choice;
}

#if VERITOND_X86_64

void Set(Choice& choice, AlgorithmSet algorithms, EnginePath path) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (algorithms.Has(info.Id)) choice.Paths[IndexOf(info.Id)] = path;
  }
}

#endif

// Each later step may replace what an earlier one chose: the wider paths
// come after the narrower ones they outrun.
Choice Choose([[maybe_unused]] const CpuFeatures& cpu) {
  Choice choice = Portable();
#if VERITOND_X86_64
  BlockKernels& k = choice.Kernels;
  if (cpu.Pclmul) {
    Set(choice, {Algorithm::Crc32}, EnginePath::Pclmul);
    k.Crc32Fold = Crc32Fold128;
    if (cpu.Vpclmul && cpu.Avx512) {
      Set(choice, {Algorithm::Crc32}, EnginePath::Vpclmul);
      k.Crc32Fold = Crc32Fold512;
    }
  }
  if (cpu.Sha) {
    Set(choice, {Algorithm::Sha1, Algorithm::Sha224, Algorithm::Sha256}, EnginePath::ShaNi);
    k.Sha1Blocks = [](Sha1Context& ctx, const std::uint8_t* blocks, std::size_t count) {
      Sha1CompressBlocksNi(ctx.Hash, blocks, count);
    };
    k.Sha256Blocks = [](Sha256Context& ctx, const std::uint8_t* blocks, std::size_t count) {
      Sha256CompressBlocksNi(ctx.Hash, blocks, count);
    };
    k.Sha256BlockPairs = [](Sha256Context& first, Sha256Context& second, const std::uint8_t* blocks,
                            std::size_t count) {
      Sha256CompressBlocksPairNi(first.Hash, second.Hash, blocks, count);
    };
  }
  if (cpu.Avx2) {
    Set(choice, {Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Avx2);
    k.Sha512Blocks = Sha512BlocksAvx2;
    k.Sha512BlockPairs = Sha512BlockPairsAvx2;
  }
  if (cpu.Avx512) {
    Set(choice, {Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Avx512);
    k.Sha512Blocks = Sha512BlocksAvx512;
    k.Sha512BlockPairs = Sha512BlockPairsAvx512;
  }
  if (cpu.Avx512 && cpu.Avx512Vbmi && cpu.Gfni) {
    Set(choice, {Algorithm::Whirlpool}, EnginePath::Avx512Gfni);
    k.WhirlpoolBlocks = WhirlpoolCompressBlocksAvx512;
    k.Ripemd160WhirlpoolBlocks = Ripemd160WhirlpoolBlocksAvx512;
  }
  if (cpu.Sha && cpu.Avx512) k.Md5ShaBlocks = Md5ShaBlocksAvx512;
#endif
  return choice;
}

const Choice& Chosen() {
  static const Choice choice = Choose(Cpu());
  return choice;
}

}  // namespace

EnginePath PathOf(Algorithm algorithm) { return Chosen().Paths[IndexOf(algorithm)]; }

std::string_view PathName(EnginePath path) {
  switch (path) {
    case EnginePath::Portable:
      return "portable";
    case EnginePath::ShaNi:
      return "SHA-NI";
    case EnginePath::Avx2:
      return "AVX2";
    case EnginePath::Avx512:
      return "AVX-512";
    case EnginePath::Avx512Gfni:
      return "AVX-512 with GFNI";
    case EnginePath::Pclmul:
      return "PCLMULQDQ";
    case EnginePath::Vpclmul:
      return "VPCLMULQDQ";
  }
  return "?";
}

const BlockKernels& Kernels() { return Chosen().Kernels; }
