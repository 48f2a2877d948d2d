#pragma once

#include <array>
#include <string_view>

// The processor features the engines' hardware paths use, detected once.
// The environment can switch them off, so that every path a processor
// offers can be run on it: VERITOND_PORTABLE=1 switches off all of them,
// VERITOND_CPU=-avx512,-vpclmul the ones named (by their CpuFeatureNames).
// A feature can be switched off, never on; an unknown name is ignored.
struct CpuFeatures {
  bool Sha = false;      // SHA-NI: SHA-1 and SHA-256 rounds
  bool Pclmul = false;   // carry-less multiply, 128-bit
  bool Vpclmul = false;  // carry-less multiply on 256/512-bit vectors
  bool Avx2 = false;
  bool Avx512 = false;      // F, BW, VL and DQ together
  bool Avx512Vbmi = false;  // byte permutes across a whole register
  bool Gfni = false;        // GF(2^8) affine transforms and multiplies
};

// Each feature by the name VERITOND_CPU calls it.
struct CpuFeature {
  std::string_view Name;
  bool CpuFeatures::*Flag;
};

inline constexpr std::array<CpuFeature, 7> CpuFeatureNames = {{
    {"sha", &CpuFeatures::Sha},
    {"pclmul", &CpuFeatures::Pclmul},
    {"vpclmul", &CpuFeatures::Vpclmul},
    {"avx2", &CpuFeatures::Avx2},
    {"avx512", &CpuFeatures::Avx512},
    {"avx512vbmi", &CpuFeatures::Avx512Vbmi},
    {"gfni", &CpuFeatures::Gfni},
}};

const CpuFeatures& Cpu();
