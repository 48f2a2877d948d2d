#include "digest/paths/path_table.h"

#include <iterator>

#include "digest/kernels/blake2_compress.h"
#include "digest/kernels/crc32_table.h"
#include "digest/kernels/sha1_compress.h"
#include "digest/kernels/sha256_compress.h"
#include "digest/kernels/sha512_compress.h"
#include "digest/kernels/stitched_blocks.h"
#include "digest/kernels/whirlpool_compress.h"

#if VERITOND_X86_64
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/crc32_fold.h"
#include "digest/kernels/x86/sha512_avx.h"
#include "digest/kernels/x86/sha_ni.h"
#include "digest/kernels/x86/stitched_avx512.h"
#include "digest/kernels/x86/whirlpool_avx512.h"
#endif

namespace {

void Set(PathTable& table, AlgorithmSet algorithms, EnginePath path) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (algorithms.Has(info.Id)) table.Engines[IndexOf(info.Id)] = path;
  }
}

void Set(PathTable& table, JointKernel kernel, EnginePath path) {
  table.Joints[IndexOf(kernel)] = path;
}

PathTable Portable() {
  PathTable table{};
  Set(table, AlgorithmSet::All(), EnginePath::Portable);
  table.Joints.fill(EnginePath::Portable);
  Set(table, JointKernel::Md5Sha, EnginePath::OneByOne);
  Set(table, JointKernel::Ripemd160Whirlpool, EnginePath::OneByOne);
  KernelSet& k = table.Kernels;
  k.Crc32 = Crc32ByTable;
  k.Sha1Blocks = Sha1BlocksPortable;
  k.Sha256Blocks = Sha256BlocksPortable;
  k.Sha512Blocks = Sha512BlocksPortable;
  k.WhirlpoolBlocks = WhirlpoolBlocksPortable;
  k.Blake2bBlocks = Blake2bBlocksPortable;
  k.Blake2bLast = Blake2bLastPortable;
  k.Blake2sBlocks = Blake2sBlocksPortable;
  k.Blake2sLast = Blake2sLastPortable;
  k.Md5Ripemd160Blocks = Md5Ripemd160Blocks;
  return table;
}

#if VERITOND_X86_64

// A SHA kernel that reads its blocks where they lie, in the shape of the
// portable ones, which go through the context's window.
template <auto Blocks, typename Hash, typename Window>
void WithoutWindow(Hash& hash, Window& /*window*/, const std::uint8_t* blocks, std::size_t count) {
  Blocks(hash, blocks, count);
}

#endif

}  // namespace

// Each later step may replace what an earlier one chose: the wider paths
// come after the narrower ones they outrun.
PathTable ChoosePaths([[maybe_unused]] const CpuFeatures& cpu) {
  PathTable table = Portable();
#if VERITOND_X86_64
  KernelSet& k = table.Kernels;
  if (cpu.X86_64) {
    k.Blake2bBlocks = Blake2bBlocksX86_64;
    k.Blake2bLast = Blake2bLastX86_64;
    k.Blake2sBlocks = Blake2sBlocksX86_64;
    k.Blake2sLast = Blake2sLastX86_64;
  }
  if (cpu.Pclmul) {
    Set(table, {Algorithm::Crc32}, EnginePath::Pclmul);
    k.Crc32 = Crc32Fold128;
    if (cpu.Vpclmul && cpu.Avx512) {
      Set(table, {Algorithm::Crc32}, EnginePath::Vpclmul);
      k.Crc32 = Crc32Fold512;
    }
  }
  if (cpu.Sha) {
    Set(table, {Algorithm::Sha1, Algorithm::Sha224, Algorithm::Sha256}, EnginePath::ShaNi);
    Set(table, JointKernel::Sha224Sha256, EnginePath::ShaNi);
    k.Sha1Blocks = WithoutWindow<Sha1CompressBlocksNi>;
    k.Sha256Blocks = WithoutWindow<Sha256CompressBlocksNi>;
    k.Sha256BlockPairs = Sha256CompressBlocksPairNi;
  }
  if (cpu.Avx2) {
    Set(table, {Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Avx2);
    Set(table, JointKernel::Sha384Sha512, EnginePath::Avx2);
    k.Sha512Blocks = WithoutWindow<Sha512BlocksAvx2>;
    k.Sha512BlockPairs = Sha512BlockPairsAvx2;
  }
  if (cpu.Avx512) {
    Set(table, {Algorithm::Sha384, Algorithm::Sha512}, EnginePath::Avx512);
    Set(table, JointKernel::Sha384Sha512, EnginePath::Avx512);
    k.Sha512Blocks = WithoutWindow<Sha512BlocksAvx512>;
    k.Sha512BlockPairs = Sha512BlockPairsAvx512;
  }
  if (cpu.Avx512 && cpu.Avx512Vbmi && cpu.Gfni) {
    Set(table, {Algorithm::Whirlpool}, EnginePath::Avx512Gfni);
    Set(table, JointKernel::Ripemd160Whirlpool, EnginePath::Avx512Gfni);
    k.WhirlpoolBlocks = WhirlpoolBlocksAvx512;
    k.Ripemd160WhirlpoolBlocks = Ripemd160WhirlpoolBlocksAvx512;
  }
  if (cpu.Sha && cpu.Avx512) {
    Set(table, JointKernel::Md5Sha, EnginePath::Avx512ShaNi);
    k.Md5ShaBlocks = Md5ShaBlocksAvx512;
  }
#endif
  return table;
}

namespace {

const PathTable* overridden = nullptr;

const PathTable& Detected() {
  static const PathTable table = ChoosePaths(Cpu());
  return table;
}

}  // namespace

const PathTable& Paths() { return overridden != nullptr ? *overridden : Detected(); }

EnginePath PathOf(Algorithm algorithm) { return Paths().Engines[IndexOf(algorithm)]; }

EnginePath PathOf(JointKernel kernel) { return Paths().Joints[IndexOf(kernel)]; }

EnginePath UnitPath(AlgorithmSet members) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (members == AlgorithmSet{info.Id}) return PathOf(info.Id);
  }
  for (const JointKernelInfo& joint : JointKernels) {
    if (members == joint.Members) return PathOf(joint.Id);
  }
  return EnginePath::OneByOne;
}

std::string_view PathName(EnginePath path) {
  // In the order of EnginePath.
  static constexpr std::string_view kNames[] = {
      "portable",          "SHA-NI",    "AVX2",       "AVX-512",
      "AVX-512 with GFNI", "PCLMULQDQ", "VPCLMULQDQ", "AVX-512 with SHA-NI",
      "one by one",
  };
  static_assert(std::size(kNames) == static_cast<std::size_t>(EnginePath::OneByOne) + 1);
  return kNames[static_cast<std::size_t>(path)];
}

ScopedPaths::ScopedPaths(const CpuFeatures& features)
    : table_(ChoosePaths(features)), previous_(overridden) {
  overridden = &table_;
}

ScopedPaths::~ScopedPaths() { overridden = previous_; }
