#pragma once

// Which kernel each engine and each joint kernel runs on this processor, and
// the path that names it. ChoosePaths, the one table of the choice, makes it
// from a set of processor features; the engines call the kernels of Paths(),
// and whoever reports or plans by speed asks PathOf and UnitPath.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "digest/algorithms.h"
#include "digest/kernels/blake2_variants.h"
#include "digest/paths/cpu_features.h"

// PathName's table follows this order, OneByOne last.
enum class EnginePath : std::uint8_t {
  Portable,     // plain C++
  ShaNi,        // SHA extensions (SHA-1, SHA-224, SHA-256)
  Avx2,         // message schedules of four blocks at once (SHA-384, SHA-512)
  Avx512,       // message schedules of eight blocks at once (SHA-384, SHA-512)
  Avx512Gfni,   // whole rounds in one register, with VBMI and GFNI (WHIRLPOOL)
  Pclmul,       // 128-bit carry-less multiply folding (CRC-32)
  Vpclmul,      // 512-bit carry-less multiply folding (CRC-32)
  Avx512ShaNi,  // SHA extensions beside AVX-512 rounds (MD5 with the SHA family)
  OneByOne,     // a joint kernel this processor lacks: its members one after another
};

// "SHA-NI", "AVX-512", "portable", ...
std::string_view PathName(EnginePath path);

// The engines that run faster together than one by one over the same bytes:
// SHA-224 and SHA-256 share one message schedule (so do SHA-384 and SHA-512),
// and stitched kernels run their members' dependency chains side by side.
enum class JointKernel : std::uint8_t {
  Md5Sha,
  Ripemd160Whirlpool,
  Md5Ripemd160,
  Sha224Sha256,
  Sha384Sha512,
};

struct JointKernelInfo {
  JointKernel Id;
  AlgorithmSet Members;
};

inline constexpr std::array<JointKernelInfo, 5> JointKernels = {{
    {JointKernel::Md5Sha,
     {Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha224, Algorithm::Sha256, Algorithm::Sha384,
      Algorithm::Sha512}},
    {JointKernel::Ripemd160Whirlpool, {Algorithm::Ripemd160, Algorithm::Whirlpool}},
    {JointKernel::Md5Ripemd160, {Algorithm::Md5, Algorithm::Ripemd160}},
    {JointKernel::Sha224Sha256, {Algorithm::Sha224, Algorithm::Sha256}},
    {JointKernel::Sha384Sha512, {Algorithm::Sha384, Algorithm::Sha512}},
}};

constexpr std::size_t IndexOf(JointKernel kernel) { return static_cast<std::size_t>(kernel); }

constexpr AlgorithmSet MembersOf(JointKernel kernel) {
  return JointKernels[IndexOf(kernel)].Members;
}

static_assert([] {
  for (std::size_t i = 0; i < JointKernels.size(); ++i) {
    if (IndexOf(JointKernels[i].Id) != i || JointKernels[i].Members.Count() < 2) return false;
  }
  return true;
}());

// count blocks into a SHA engine's chaining value. window is the context's
// sixteen-word Buffer, which the blocks may lie in and a portable kernel
// compresses them through.
template <typename Word, std::size_t HashWords>
using WindowBlocks = void (*)(Word (&hash)[HashWords], Word (&window)[16],
                              const std::uint8_t* blocks, std::size_t count);

// count blocks into two chaining values of one SHA-2 engine at once.
template <typename Word>
using PairBlocks = void (*)(Word (&first)[8], Word (&second)[8], const std::uint8_t* blocks,
                            std::size_t count);

// count whole blocks into a BLAKE2 state that more bytes follow, and the
// message's last block with its bytes, as digest/kernels/blake2_compress.h
// says.
template <typename Variant>
using Blake2Blocks = void (*)(Blake2State<Variant>& state, const std::uint8_t* blocks,
                              std::size_t count);
template <typename Variant>
using Blake2Last = void (*)(Blake2State<Variant>& state, const std::uint8_t* block,
                            std::uint32_t bytes);

// The kernels the engines call. Each takes chaining values as arrays of
// words and reads count whole blocks of message bytes where they lie.
struct KernelSet {
  // Continues the finished CRC-32 value over length bytes.
  std::uint32_t (*Crc32)(std::uint32_t value, const std::uint8_t* data, std::uint32_t length);

  WindowBlocks<std::uint32_t, 5> Sha1Blocks;
  WindowBlocks<std::uint32_t, 8> Sha256Blocks;
  WindowBlocks<std::uint64_t, 8> Sha512Blocks;
  void (*WhirlpoolBlocks)(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);
  Blake2Blocks<Blake2b> Blake2bBlocks;
  Blake2Last<Blake2b> Blake2bLast;
  Blake2Blocks<Blake2s> Blake2sBlocks;
  Blake2Last<Blake2s> Blake2sLast;

  // The joint kernels; null where the processor lacks what one needs, and
  // the members then run one after another.
  void (*Md5ShaBlocks)(std::uint32_t (&md5)[4], std::uint32_t (&sha1)[5],
                       std::uint32_t (&sha224)[8], std::uint32_t (&sha256)[8],
                       std::uint64_t (&sha384)[8], std::uint64_t (&sha512)[8],
                       const std::uint8_t* blocks, std::size_t count);
  void (*Ripemd160WhirlpoolBlocks)(std::uint32_t (&ripemd160)[5], std::uint64_t (&whirlpool)[8],
                                   const std::uint8_t* blocks, std::size_t count);
  void (*Md5Ripemd160Blocks)(std::uint32_t (&md5)[4], std::uint32_t (&ripemd160)[5],
                             const std::uint8_t* blocks, std::size_t count);
  PairBlocks<std::uint32_t> Sha256BlockPairs;
  PairBlocks<std::uint64_t> Sha512BlockPairs;
};

struct PathTable {
  std::array<EnginePath, AlgorithmCount> Engines;
  std::array<EnginePath, JointKernels.size()> Joints;
  KernelSet Kernels;
};

// The paths a processor with these features takes.
PathTable ChoosePaths(const CpuFeatures& cpu);

// The paths the engines take: this processor's (Cpu()), or a ScopedPaths'.
const PathTable& Paths();

EnginePath PathOf(Algorithm algorithm);
EnginePath PathOf(JointKernel kernel);

// The path a unit of members runs on: its one engine's, or the joint
// kernel's whose members they are (OneByOne for any other set).
EnginePath UnitPath(AlgorithmSet members);

// A hook for tests and measurements: while one lives, the engines take the
// paths chosen for features, which this processor must have. One at a time,
// made and ended while no engine runs.
class ScopedPaths {
 public:
  explicit ScopedPaths(const CpuFeatures& features);
  ~ScopedPaths();
  ScopedPaths(const ScopedPaths&) = delete;
  ScopedPaths& operator=(const ScopedPaths&) = delete;

 private:
  PathTable table_;
  const PathTable* previous_;
};
