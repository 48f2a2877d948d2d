#pragma once

// Every kernel the engines run, each described once (kernel_record.h): the
// engine kernels, one for every algorithm, and the joint kernels, which run
// several engines faster together than one by one over the same bytes
// (SHA-224 and SHA-256 share one message schedule, as do SHA-384 and
// SHA-512; stitched kernels run their members' dependency chains side by
// side). The path table, the job's joint units, --version's paths and the
// cost model all derive from these.
//
// Adding a kernel: a way more in its description, and its kernel file.
// Adding a joint kernel: its description, and its name in JointKernels.

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "digest/kernels/blake2_compress.h"
#include "digest/kernels/crc32_table.h"
#include "digest/kernels/md5_blocks.h"
#include "digest/kernels/ripemd160_blocks.h"
#include "digest/kernels/sha1_compress.h"
#include "digest/kernels/sha256_compress.h"
#include "digest/kernels/sha512_compress.h"
#include "digest/kernels/stitched_blocks.h"
#include "digest/kernels/whirlpool_compress.h"
#include "digest/paths/kernel_record.h"

#if VERITOND_X86_64
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/crc32_fold.h"
#include "digest/kernels/x86/sha512_avx.h"
#include "digest/kernels/x86/sha_ni.h"
#include "digest/kernels/x86/stitched_avx512.h"
#include "digest/kernels/x86/whirlpool_avx512.h"
#endif

namespace kernel_choices {

// count blocks into a SHA engine's chaining value. window is the context's
// sixteen-word Buffer, which the blocks may lie in and a portable kernel
// compresses them through.
template <typename Word, std::size_t HashWords>
using WindowBlocks = void (*)(Word (&hash)[HashWords], Word (&window)[16],
                              const std::uint8_t* blocks, std::size_t count);

// A SHA kernel that reads its blocks where they lie, in the shape of the
// portable ones, which go through the context's window.
template <auto Blocks, typename Hash, typename Window>
void WithoutWindow(Hash& hash, Window& /*window*/, const std::uint8_t* blocks, std::size_t count) {
  Blocks(hash, blocks, count);
}

}  // namespace kernel_choices

// Continues the finished CRC-32 value over length bytes.
struct Crc32Kernel : EngineKernel<std::uint32_t (*)(std::uint32_t value, const std::uint8_t* data,
                                                    std::uint32_t length),
                                  Algorithm::Crc32> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Crc32ByTable, 2.3},
#if VERITOND_X86_64
    Choice{EnginePath::Pclmul, Has<&CpuFeatures::Pclmul>, Crc32Fold128, 0.08},
    Choice{EnginePath::Vpclmul, Has<&CpuFeatures::Vpclmul, &CpuFeatures::Avx512>, Crc32Fold512,
           0.03},
#endif
  };
};

// count 64-byte blocks at any address into a chaining value.
struct Md5Kernel : EngineKernel<decltype(&Md5Blocks), Algorithm::Md5> {
  static constexpr std::array Choices = {Choice{EnginePath::Portable, Has<>, Md5Blocks, 1.4}};
};

struct Ripemd160Kernel : EngineKernel<decltype(&Ripemd160Blocks), Algorithm::Ripemd160> {
  static constexpr std::array Choices = {
      Choice{EnginePath::Portable, Has<>, Ripemd160Blocks, 1.75}};
};

struct Sha1Kernel : EngineKernel<kernel_choices::WindowBlocks<std::uint32_t, 5>, Algorithm::Sha1> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Sha1BlocksPortable, 1.1},
#if VERITOND_X86_64
    Choice{EnginePath::ShaNi, Has<&CpuFeatures::Sha>,
           kernel_choices::WithoutWindow<Sha1CompressBlocksNi>, 0.57},
#endif
  };
};

struct Sha256Kernel : EngineKernel<kernel_choices::WindowBlocks<std::uint32_t, 8>,
                                   Algorithm::Sha224, Algorithm::Sha256> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Sha256BlocksPortable, 2.45},
#if VERITOND_X86_64
    Choice{EnginePath::ShaNi, Has<&CpuFeatures::Sha>,
           kernel_choices::WithoutWindow<Sha256CompressBlocksNi>, 0.6},
#endif
  };
};

struct Sha512Kernel : EngineKernel<kernel_choices::WindowBlocks<std::uint64_t, 8>,
                                   Algorithm::Sha384, Algorithm::Sha512> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Sha512BlocksPortable, 1.6},
#if VERITOND_X86_64
    Choice{EnginePath::Avx2, Has<&CpuFeatures::Avx2>,
           kernel_choices::WithoutWindow<Sha512BlocksAvx2>, 1.37},
    Choice{EnginePath::Avx512, Has<&CpuFeatures::Avx512>,
           kernel_choices::WithoutWindow<Sha512BlocksAvx512>, 1.12},
#endif
  };
};

struct WhirlpoolKernel : EngineKernel<decltype(&WhirlpoolBlocksPortable), Algorithm::Whirlpool> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, WhirlpoolBlocksPortable, 4.5},
#if VERITOND_X86_64
    Choice{EnginePath::Avx512Gfni,
           Has<&CpuFeatures::Avx512, &CpuFeatures::Avx512Vbmi, &CpuFeatures::Gfni>,
           WhirlpoolBlocksAvx512, 1.36},
#endif
  };
};

struct Blake2bKernel : EngineKernel<decltype(&Blake2bCompressPortable), Algorithm::Blake2b> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Blake2bCompressPortable, 0.7},
#if VERITOND_X86_64
    Choice{EnginePath::X86_64, Has<&CpuFeatures::X86_64>, Blake2bCompressX86_64, 0.58},
#endif
  };
};

struct Blake2sKernel : EngineKernel<decltype(&Blake2sCompressPortable), Algorithm::Blake2s> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Blake2sCompressPortable, 1.07},
#if VERITOND_X86_64
    Choice{EnginePath::X86_64, Has<&CpuFeatures::X86_64>, Blake2sCompressX86_64, 0.985},
#endif
  };
};

// MD5, SHA-1 and the SHA-224/256 pair on the SHA extensions, the SHA-384/512
// pair as the two lanes of one vector.
struct Md5ShaKernel : JointKernel<128, Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha224,
                                  Algorithm::Sha256, Algorithm::Sha384, Algorithm::Sha512> {
#if VERITOND_X86_64
  static constexpr std::array Choices = {
      Choice{EnginePath::Avx512ShaNi, Has<&CpuFeatures::Sha, &CpuFeatures::Avx512>,
             Md5ShaBlocksAvx512, 1.93},
  };
#else
  static constexpr std::array<Choice, 0> Choices{};
#endif
};

struct Ripemd160WhirlpoolKernel : JointKernel<64, Algorithm::Ripemd160, Algorithm::Whirlpool> {
#if VERITOND_X86_64
  static constexpr std::array Choices = {
      Choice{EnginePath::Avx512Gfni,
             Has<&CpuFeatures::Avx512, &CpuFeatures::Avx512Vbmi, &CpuFeatures::Gfni>,
             Ripemd160WhirlpoolBlocksAvx512, 2.36},
  };
#else
  static constexpr std::array<Choice, 0> Choices{};
#endif
};

struct Md5Ripemd160Kernel : JointKernel<64, Algorithm::Md5, Algorithm::Ripemd160> {
  static constexpr std::array Choices = {
      Choice{EnginePath::Portable, Has<>, Md5Ripemd160Blocks, 1.85}};
};

// One message schedule feeds both chaining values.
struct Sha224Sha256Kernel : JointKernel<64, Algorithm::Sha224, Algorithm::Sha256> {
#if VERITOND_X86_64
  static constexpr std::array Choices = {
      Choice{EnginePath::ShaNi, Has<&CpuFeatures::Sha>, Sha256CompressBlocksPairNi, 0.78},
  };
#else
  static constexpr std::array<Choice, 0> Choices{};
#endif
};

struct Sha384Sha512Kernel : JointKernel<128, Algorithm::Sha384, Algorithm::Sha512> {
#if VERITOND_X86_64
  static constexpr std::array Choices = {
      Choice{EnginePath::Avx2, Has<&CpuFeatures::Avx2>, Sha512BlockPairsAvx2, 2.26},
      Choice{EnginePath::Avx512, Has<&CpuFeatures::Avx512>, Sha512BlockPairsAvx512, 2.0},
  };
#else
  static constexpr std::array<Choice, 0> Choices{};
#endif
};

// Every engine kernel, each algorithm in exactly one.
using EngineKernels = std::tuple<Crc32Kernel, Md5Kernel, Sha1Kernel, Sha256Kernel, Sha512Kernel,
                                 Ripemd160Kernel, WhirlpoolKernel, Blake2bKernel, Blake2sKernel>;

// Every joint kernel, in the order the job tries them (where two save the
// same time) and --version lists them.
using JointKernels = std::tuple<Md5ShaKernel, Ripemd160WhirlpoolKernel, Md5Ripemd160Kernel,
                                Sha224Sha256Kernel, Sha384Sha512Kernel>;

inline constexpr std::size_t JointKernelCount = std::tuple_size_v<JointKernels>;

static_assert([] {
  AlgorithmSet covered;
  bool sound = true;
  ForEachKernel<EngineKernels>([&](auto k) {
    using K = typename decltype(k)::type;
    sound = sound && !covered.Overlaps(K::Members) && WellOrdered<K>();
    covered = covered | K::Members;
  });
  ForEachKernel<JointKernels>([&](auto k) {
    using K = typename decltype(k)::type;
    sound = sound && K::Members.Count() >= 2 && WellOrdered<K>();
  });
  return sound && covered == AlgorithmSet::All();
}());
