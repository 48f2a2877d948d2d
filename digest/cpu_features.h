#pragma once

// The processor features the engines' hardware paths use, detected once.
// With VERITOND_PORTABLE=1 in the environment every feature reads as absent,
// so every engine takes its portable path.
struct CpuFeatures {
  bool Sha = false;      // SHA-NI: SHA-1 and SHA-256 rounds
  bool Pclmul = false;   // carry-less multiply, 128-bit
  bool Vpclmul = false;  // carry-less multiply on 256/512-bit vectors
  bool Avx2 = false;
  bool Avx512 = false;      // F, BW, VL and DQ together
  bool Avx512Vbmi = false;  // byte permutes across a whole register
  bool Gfni = false;        // GF(2^8) affine transforms and multiplies
};

const CpuFeatures& Cpu();
