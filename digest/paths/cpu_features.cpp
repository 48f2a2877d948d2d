#include "digest/paths/cpu_features.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#elif defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

namespace {

bool PortableForced() {
  const char* portable = std::getenv("VERITOND_PORTABLE");
  return portable != nullptr && *portable != '\0' && std::strcmp(portable, "0") != 0;
}

#if defined(__x86_64__) || defined(__i386__)

bool Bit(unsigned word, int bit) { return ((word >> bit) & 1u) != 0; }

// The register state the operating system saves on a task switch: vector
// instructions are usable only when it saves their registers.
unsigned long long SavedStateMask() {
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<unsigned long long>(high) << 32) | low;
}

CpuFeatures Detect() {
  CpuFeatures cpu;
#ifdef __x86_64__
  cpu.X86_64 = true;  // SSE2 included
#endif
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return cpu;
  cpu.Pclmul = Bit(c, 1);
  cpu.Sse41 = Bit(c, 9) && Bit(c, 19);  // SSSE3, SSE4.1
  cpu.Sse42 = Bit(c, 20);
  const bool osSavesVectors = Bit(c, 27);  // OSXSAVE
  const unsigned long long saved = osSavesVectors ? SavedStateMask() : 0;
  const bool ymmSaved = (saved & 0x6) == 0x6;
  const bool zmmSaved = ymmSaved && (saved & 0xE0) == 0xE0;

  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return cpu;
  cpu.Sha = Bit(b, 29);
  cpu.Avx2 = ymmSaved && Bit(b, 5);
  cpu.Avx512 = zmmSaved && Bit(b, 16) && Bit(b, 17) && Bit(b, 30) && Bit(b, 31);  // F, DQ, BW, VL
  cpu.Avx512Vbmi = cpu.Avx512 && Bit(c, 1);
  cpu.Gfni = Bit(c, 8);
  cpu.Vpclmul = ymmSaved && Bit(c, 10);
  return cpu;
}

#elif defined(__aarch64__)

CpuFeatures Detect() {
  const unsigned long caps = getauxval(AT_HWCAP);
  CpuFeatures cpu;
  cpu.Neon = (caps & HWCAP_ASIMD) != 0;
  cpu.Pmull = (caps & HWCAP_PMULL) != 0;
  cpu.ArmSha3 = (caps & HWCAP_SHA3) != 0;
  cpu.ArmSm3 = (caps & HWCAP_SM3) != 0;
  return cpu;
}

#else

CpuFeatures Detect() { return {}; }

#endif

// The flag VERITOND_CPU calls name, or nullptr.
bool* FeatureNamed(CpuFeatures& cpu, std::string_view name) {
  for (const CpuFeature& feature : CpuFeatureNames) {
    if (feature.Name == name) return &(cpu.*feature.Flag);
  }
  return nullptr;
}

// Switches off each feature named as "-name" in the comma-separated list.
void SwitchOff(CpuFeatures& cpu, std::string_view list) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (item.size() < 2 || item.front() != '-') continue;
    if (bool* feature = FeatureNamed(cpu, item.substr(1))) *feature = false;
  }
  // VBMI is an extension of AVX-512 and means nothing without it.
  cpu.Avx512Vbmi = cpu.Avx512Vbmi && cpu.Avx512;
}

CpuFeatures Available() {
  if (PortableForced()) return {};
  CpuFeatures cpu = Detect();
  if (const char* list = std::getenv("VERITOND_CPU")) SwitchOff(cpu, list);
  return cpu;
}

}  // namespace

const CpuFeatures& Cpu() {
  static const CpuFeatures cpu = Available();
  return cpu;
}
