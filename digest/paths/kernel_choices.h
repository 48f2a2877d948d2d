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
#include "digest/kernels/blake3_compress.h"
#include "digest/kernels/cksum_sums.h"
#include "digest/kernels/crc32_table.h"
#include "digest/kernels/crc_tables.h"
#include "digest/kernels/keccak_blocks.h"
#include "digest/kernels/md5_blocks.h"
#include "digest/kernels/ripemd160_blocks.h"
#include "digest/kernels/sha1_compress.h"
#include "digest/kernels/sha256_compress.h"
#include "digest/kernels/sha512_compress.h"
#include "digest/kernels/sm3_compress.h"
#include "digest/kernels/stitched_blocks.h"
#include "digest/kernels/whirlpool_compress.h"
#include "digest/kernels/xxh3_stripes.h"
#include "digest/kernels/xxhash_stripes.h"
#include "digest/paths/kernel_record.h"

#if VERITOND_X86_64
#include "digest/kernels/x86/blake2_x86.h"
#include "digest/kernels/x86/blake3_lanes_x86.h"
#include "digest/kernels/x86/crc32c_sse42.h"
#include "digest/kernels/x86/crc_fold.h"
#include "digest/kernels/x86/keccak_avx512.h"
#include "digest/kernels/x86/sha512_avx.h"
#include "digest/kernels/x86/sha_ni.h"
#include "digest/kernels/x86/sm3_avx512.h"
#include "digest/kernels/x86/stitched_avx512.h"
#include "digest/kernels/x86/whirlpool_avx512.h"
#include "digest/kernels/x86/xxh3_stripes.h"
#endif
#if VERITOND_ARM64
#include "digest/kernels/arm64/crc_fold.h"
#include "digest/kernels/arm64/keccak_sha3.h"
#include "digest/kernels/arm64/sm3_armsm3.h"
#include "digest/kernels/arm64/xxh3_stripes.h"
#endif
#if VERITOND_ARM64
#include "digest/kernels/arm64/blake3_neon.h"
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

// Keccak-f[1600] absorbing whole blocks of the sponge's rate: every SHA-3
// and SHAKE engine. The costs are SHA3-224's; the others' follow from their
// rates. (The ARM ways' costs are estimates: no ARM machine measured them.)
struct KeccakKernel : EngineKernel<decltype(&KeccakAbsorbPortable), Algorithm::Sha3_224,
                                   Algorithm::Sha3_256, Algorithm::Sha3_384, Algorithm::Sha3_512,
                                   Algorithm::Shake128, Algorithm::Shake256> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, KeccakAbsorbPortable, 1.55},
#if VERITOND_X86_64
    Choice{EnginePath::Avx512, Has<&CpuFeatures::Avx512>, KeccakAbsorbAvx512, 1.25},
#elif VERITOND_ARM64
    Choice{EnginePath::ArmSha3, Has<&CpuFeatures::ArmSha3>, KeccakAbsorbArmSha3, 1.25},
#endif
  };
};

// (The ARM way's cost is an estimate, as Keccak's.)
struct Sm3Kernel : EngineKernel<kernel_choices::WindowBlocks<std::uint32_t, 8>, Algorithm::Sm3> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Sm3BlocksPortable, 1.83},
#if VERITOND_X86_64
    Choice{EnginePath::Avx512, Has<&CpuFeatures::Avx512>,
           kernel_choices::WithoutWindow<Sm3BlocksAvx512>, 1.72},
#elif VERITOND_ARM64
    Choice{EnginePath::ArmSm3, Has<&CpuFeatures::ArmSm3>,
           kernel_choices::WithoutWindow<Sm3BlocksArmSm3>, 1.72},
#endif
  };
};

// BLAKE3's whole chunks and parents, as many side by side as the vectors
// hold; on AVX2 and AVX-512 two groups at once.
struct Blake3Kernel : EngineKernel<const Blake3Kernels*, Algorithm::Blake3> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, &kBlake3Portable, 1.14},
#if VERITOND_X86_64
    Choice{EnginePath::Sse41, Has<&CpuFeatures::Sse41>, &kBlake3Sse41, 0.59},
    Choice{EnginePath::Avx2, Has<&CpuFeatures::Avx2>, &kBlake3Avx2, 0.24},
    Choice{EnginePath::Avx512, Has<&CpuFeatures::Avx512>, &kBlake3Avx512, 0.089},
#endif
#if VERITOND_ARM64
    // Four lanes as SSE4.1's; no 64-bit ARM machine here to measure it on.
    Choice{EnginePath::Neon, Has<&CpuFeatures::Neon>, &kBlake3Neon, 0.59},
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

// count 16-byte stripes into XXH32's four lanes.
struct Xxh32Kernel : EngineKernel<decltype(&Xxh32Stripes), Algorithm::Xxh32> {
  static constexpr std::array Choices = {Choice{EnginePath::Portable, Has<>, Xxh32Stripes, 0.08}};
};

// count 32-byte stripes into XXH64's four lanes.
struct Xxh64Kernel : EngineKernel<decltype(&Xxh64Stripes), Algorithm::Xxh64> {
  static constexpr std::array Choices = {Choice{EnginePath::Portable, Has<>, Xxh64Stripes, 0.04}};
};

// XXH3's stripes into its eight lanes, for both of its widths.
struct Xxh3Kernel
    : EngineKernel<decltype(&Xxh3StripesPortable), Algorithm::Xxh3, Algorithm::Xxh128> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Xxh3StripesPortable, 0.06},
#if VERITOND_X86_64
    Choice{EnginePath::Sse2, Has<&CpuFeatures::X86_64>, Xxh3StripesSse2, 0.026},
    Choice{EnginePath::Avx2, Has<&CpuFeatures::Avx2>, Xxh3StripesAvx2, 0.015},
    Choice{EnginePath::Avx512, Has<&CpuFeatures::Avx512>, Xxh3StripesAvx512, 0.0095},
#endif
#if VERITOND_ARM64
    Choice{EnginePath::Neon, Has<&CpuFeatures::Neon>, Xxh3StripesNeon, 0.03},
#endif
  };
};

// Continues the finished CRC-32C value over length bytes.
struct Crc32cKernel : EngineKernel<decltype(&Crc32cByTable), Algorithm::Crc32c> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Crc32cByTable, 1.7},
#if VERITOND_X86_64
    Choice{EnginePath::Sse42, Has<&CpuFeatures::Sse42>, Crc32cSse42, 0.083},
    Choice{EnginePath::Pclmul, Has<&CpuFeatures::Pclmul>, Crc32cFold128, 0.056},
    Choice{EnginePath::Vpclmul, Has<&CpuFeatures::Vpclmul, &CpuFeatures::Avx512>, Crc32cFold512,
           0.014},
#endif
#if VERITOND_ARM64
    Choice{EnginePath::Pmull, Has<&CpuFeatures::Pmull>, Crc32cFoldPmull, 0.1},
#endif
  };
};

// Continues the finished CRC-64/NVME value over length bytes.
struct Crc64NvmeKernel : EngineKernel<decltype(&Crc64NvmeByTable), Algorithm::Crc64Nvme> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, Crc64NvmeByTable, 1.7},
#if VERITOND_X86_64
    Choice{EnginePath::Pclmul, Has<&CpuFeatures::Pclmul>, Crc64NvmeFold128, 0.056},
    Choice{EnginePath::Vpclmul, Has<&CpuFeatures::Vpclmul, &CpuFeatures::Avx512>, Crc64NvmeFold512,
           0.014},
#endif
#if VERITOND_ARM64
    Choice{EnginePath::Pmull, Has<&CpuFeatures::Pmull>, Crc64NvmeFoldPmull, 0.1},
#endif
  };
};

// Continues cksum's bare CRC register over length bytes.
struct CksumCrcKernel : EngineKernel<decltype(&CksumCrcByTable), Algorithm::CksumCrc> {
  static constexpr std::array Choices = {
    Choice{EnginePath::Portable, Has<>, CksumCrcByTable, 2.0},
#if VERITOND_X86_64
    Choice{EnginePath::Pclmul, Has<&CpuFeatures::Pclmul, &CpuFeatures::Sse41>, CksumCrcFold128,
           0.056},
    Choice{EnginePath::Vpclmul, Has<&CpuFeatures::Vpclmul, &CpuFeatures::Avx512>, CksumCrcFold512,
           0.014},
#endif
#if VERITOND_ARM64
    Choice{EnginePath::Pmull, Has<&CpuFeatures::Pmull>, CksumCrcFoldPmull, 0.1},
#endif
  };
};

struct SysvSumKernel : EngineKernel<decltype(&SysvSumBytes), Algorithm::SysvSum> {
  static constexpr std::array Choices = {Choice{EnginePath::Portable, Has<>, SysvSumBytes, 0.035}};
};

struct BsdSumKernel : EngineKernel<decltype(&BsdSumBytes), Algorithm::BsdSum> {
  static constexpr std::array Choices = {Choice{EnginePath::Portable, Has<>, BsdSumBytes, 0.43}};
};

// Every engine kernel, each algorithm in exactly one.
using EngineKernels =
    std::tuple<Crc32Kernel, Md5Kernel, Sha1Kernel, Sha256Kernel, Sha512Kernel, Ripemd160Kernel,
               WhirlpoolKernel, KeccakKernel, Sm3Kernel, Xxh32Kernel, Xxh64Kernel, Xxh3Kernel,
               Crc32cKernel, Crc64NvmeKernel, CksumCrcKernel, SysvSumKernel, BsdSumKernel,
               Blake3Kernel, Blake2bKernel, Blake2sKernel>;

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
