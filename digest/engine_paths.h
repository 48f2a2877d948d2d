#pragma once

// Which code each engine runs on this processor. The choice is made once,
// from Cpu(), in engine_paths.cpp and nowhere else: the engines call the
// block functions it picked (block_kernels.h), and whoever reports or plans
// by speed asks PathOf.

#include <string_view>

#include "digest/algorithms.h"

enum class EnginePath : std::uint8_t {
  Portable,    // plain C++
  ShaNi,       // SHA extensions (SHA-1, SHA-224, SHA-256)
  Avx2,        // message schedules of four blocks at once (SHA-384, SHA-512)
  Avx512,      // message schedules of eight blocks at once (SHA-384, SHA-512)
  Avx512Gfni,  // whole rounds in one register, with VBMI and GFNI (WHIRLPOOL)
  Pclmul,      // 128-bit carry-less multiply folding (CRC-32)
  Vpclmul,     // 512-bit carry-less multiply folding (CRC-32)
};

EnginePath PathOf(Algorithm algorithm);

// "SHA-NI", "AVX-512", "portable", ...
std::string_view PathName(EnginePath path);
