#include "digest/cpu_features.h"

#include <cstdlib>
#include <cstring>

namespace {

CpuFeatures Detect() {
  CpuFeatures cpu;
  const char* portable = std::getenv("VERITOND_PORTABLE");
  if (portable != nullptr && std::strcmp(portable, "0") != 0 && *portable != '\0') return cpu;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  cpu.Sha = __builtin_cpu_supports("sha");
  cpu.Pclmul = __builtin_cpu_supports("pclmul");
  cpu.Vpclmul = __builtin_cpu_supports("vpclmulqdq");
  cpu.Avx2 = __builtin_cpu_supports("avx2");
  cpu.Avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
  cpu.Avx512Vbmi = cpu.Avx512 && __builtin_cpu_supports("avx512vbmi");
  cpu.Gfni = __builtin_cpu_supports("gfni");
#endif
  return cpu;
}

}  // namespace

const CpuFeatures& Cpu() {
  static const CpuFeatures cpu = Detect();
  return cpu;
}
