#pragma once

#include <array>
#include <string_view>

// The processor features the engines' hardware paths use, detected once.
// The environment can switch them off, so that every path a processor
// offers can be run on it: VERITOND_PORTABLE=1 switches off all of them,
// VERITOND_CPU=-avx512,-vpclmul the ones named (by their CpuFeatureNames).
// A feature can be switched off, never on; an unknown name is ignored.
struct CpuFeatures {
  // x86-64
  // What every x86-64 has, SSE2 among it; off, the portable code runs in
  // place of the kernels written for it alone.
  bool X86_64 = false;
  bool Sse41 = false;    // SSSE3 and SSE4.1: byte shuffles, blends, 32-bit multiplies
  bool Sse42 = false;    // the CRC-32C instruction
  bool Sha = false;      // SHA-NI: SHA-1 and SHA-256 rounds
  bool Pclmul = false;   // carry-less multiply, 128-bit
  bool Vpclmul = false;  // carry-less multiply on 256/512-bit vectors
  bool Avx2 = false;
  bool Avx512 = false;      // F, BW, VL and DQ together
  bool Avx512Vbmi = false;  // byte permutes across a whole register
  bool Gfni = false;        // GF(2^8) affine transforms and multiplies
  // 64-bit ARM
  bool Neon = false;     // Advanced SIMD, 128-bit vectors
  bool Pmull = false;    // 64-bit polynomial multiply (the crypto extension's PMULL)
  bool ArmSha3 = false;  // EOR3, RAX1, XAR and BCAX
  bool ArmSm3 = false;   // SM3's round and schedule instructions
};

// Each feature by the name VERITOND_CPU calls it.
struct CpuFeature {
  std::string_view Name;
  bool CpuFeatures::*Flag;
};

inline constexpr std::array<CpuFeature, 14> CpuFeatureNames = {{
    {"x86-64", &CpuFeatures::X86_64},
    {"sse41", &CpuFeatures::Sse41},
    {"sse42", &CpuFeatures::Sse42},
    {"sha", &CpuFeatures::Sha},
    {"pclmul", &CpuFeatures::Pclmul},
    {"vpclmul", &CpuFeatures::Vpclmul},
    {"avx2", &CpuFeatures::Avx2},
    {"avx512", &CpuFeatures::Avx512},
    {"avx512vbmi", &CpuFeatures::Avx512Vbmi},
    {"gfni", &CpuFeatures::Gfni},
    {"neon", &CpuFeatures::Neon},
    {"pmull", &CpuFeatures::Pmull},
    {"armsha3", &CpuFeatures::ArmSha3},
    {"armsm3", &CpuFeatures::ArmSm3},
}};

const CpuFeatures& Cpu();
