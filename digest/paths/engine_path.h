#pragma once

// The ways a kernel can run, each named as --version and the bench say it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class EnginePath : std::uint8_t {
  Portable,     // plain C++
  ShaNi,        // SHA extensions (SHA-1, SHA-224, SHA-256)
  Avx2,         // message schedules of four blocks at once (SHA-384, SHA-512); XXH3
  Avx512,       // schedules of eight blocks at once (SHA-384, SHA-512), sixteen (SM3);
                // rotates and three-input logic (Keccak); XXH3
  Avx512Gfni,   // whole rounds in one register, with VBMI and GFNI (WHIRLPOOL)
  Pclmul,       // 128-bit carry-less multiply folding (the CRCs)
  Vpclmul,      // 512-bit carry-less multiply folding (the CRCs)
  Avx512ShaNi,  // SHA extensions beside AVX-512 rounds (MD5 with the SHA family)
  ArmSha3,      // 64-bit ARM's SHA3 extension: EOR3, RAX1, XAR, BCAX (Keccak)
  ArmSm3,       // 64-bit ARM's SM3 instructions
  Sse2,         // the eight XXH3 lanes in four vectors
  Sse41,        // four inputs side by side in 128-bit vectors (BLAKE3's chunks)
  Sse42,        // the CRC32 instruction (CRC-32C)
  Neon,         // Advanced SIMD on 64-bit ARM (XXH3, BLAKE3's chunks)
  Pmull,        // 128-bit carry-less multiply folding on 64-bit ARM (the CRCs)
  X86_64,       // x86-64's general registers, in its assembly (BLAKE2b, BLAKE2s)
  OneByOne,     // a joint kernel this processor lacks: its members one after another
};

struct EnginePathInfo {
  EnginePath Id;
  std::string_view Name;
};

inline constexpr std::array<EnginePathInfo, 17> EnginePaths = {{
    {EnginePath::Portable, "portable"},
    {EnginePath::ShaNi, "SHA-NI"},
    {EnginePath::Avx2, "AVX2"},
    {EnginePath::Avx512, "AVX-512"},
    {EnginePath::Avx512Gfni, "AVX-512 with GFNI"},
    {EnginePath::Pclmul, "PCLMULQDQ"},
    {EnginePath::Vpclmul, "VPCLMULQDQ"},
    {EnginePath::Avx512ShaNi, "AVX-512 with SHA-NI"},
    {EnginePath::ArmSha3, "ARM SHA3"},
    {EnginePath::ArmSm3, "ARM SM3"},
    {EnginePath::Sse2, "SSE2"},
    {EnginePath::Sse41, "SSE4.1"},
    {EnginePath::Sse42, "SSE4.2"},
    {EnginePath::Neon, "NEON"},
    {EnginePath::Pmull, "PMULL"},
    {EnginePath::X86_64, "x86-64 assembly"},
    {EnginePath::OneByOne, "one by one"},
}};

static_assert([] {
  for (std::size_t i = 0; i < EnginePaths.size(); ++i) {
    if (static_cast<std::size_t>(EnginePaths[i].Id) != i) return false;
  }
  return true;
}());

// "SHA-NI", "AVX-512", "portable", ...
constexpr std::string_view PathName(EnginePath path) {
  return EnginePaths[static_cast<std::size_t>(path)].Name;
}
