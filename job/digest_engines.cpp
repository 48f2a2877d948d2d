#include "job/digest_engines.h"

#include <algorithm>

#include "digest/cpu_features.h"
#include "digest/crc32.h"

namespace {

constexpr std::int32_t kSha2Bits[4] = {224, 256, 384, 512};

// Nanoseconds per byte of each unit on the path this processor takes, from
// the engine benchmark (script/bench engines, with and without
// VERITOND_PORTABLE=1). Remeasure here when an engine changes speed.
std::array<double, EngineUnitCount> CostPerByte() {
  const CpuFeatures& cpu = Cpu();
  const bool whirlpoolVectors = cpu.Avx512 && cpu.Avx512Vbmi && cpu.Gfni;
  return {
      cpu.Pclmul ? 0.02 : 2.5,             // CRC-32
      1.5,                                 // MD5
      cpu.Sha ? 0.6 : 1.3,                 // SHA-1
      cpu.Sha ? 0.85 : 5.4,                // SHA-224 + SHA-256
      cpu.Avx512 || cpu.Avx2 ? 2.1 : 3.6,  // SHA-384 + SHA-512
      2.0,                                 // RIPEMD-160
      whirlpoolVectors ? 1.5 : 4.9,        // WHIRLPOOL
  };
}

}  // namespace

void DigestEngines::Start() {
  Sha1Start(Sha1);
  Md5Start(Md5);
  for (int i = 0; i < 4; ++i) Sha2Start(kSha2Bits[i], Sha2[i]);
  Ripemd160Start(Ripemd160);
  WhirlpoolStart(Whirlpool);
  Crc32 = 0;
}

void DigestEngines::Add(const std::uint8_t* data, std::uint32_t length) {
  for (int unit = 0; unit < EngineUnitCount; ++unit)
    Add(static_cast<EngineUnit>(unit), data, length);
}

void DigestEngines::Add(EngineUnit unit, const std::uint8_t* data, std::uint32_t length) {
  switch (unit) {
    case EngineUnit::Crc32:
      Crc32 = Crc32Add(Crc32, data, length);
      break;
    case EngineUnit::Md5:
      Md5Add(Md5, data, length);
      break;
    case EngineUnit::Sha1:
      Sha1Add(data, length, Sha1);
      break;
    case EngineUnit::Sha224And256:
      Sha2AddPair(data, length, Sha2[0], Sha2[1]);
      break;
    case EngineUnit::Sha384And512:
      Sha2AddPair(data, length, Sha2[2], Sha2[3]);
      break;
    case EngineUnit::Ripemd160:
      Ripemd160Add(Ripemd160, data, length);
      break;
    case EngineUnit::Whirlpool:
      // WHIRLPOOL counts bits; a chunk never exceeds 512 MiB, so 8 * length fits.
      WhirlpoolAdd(data, length * 8u, Whirlpool);
      break;
  }
}

void DigestEngines::Finish(std::uint8_t (&slots)[SlotCount][SlotSize]) {
  Md5Finish(slots[0], Md5);
  Sha1Finish(slots[1], Sha1);
  for (int i = 0; i < 4; ++i) Sha2Finish(slots[2 + i], Sha2[i]);
  Ripemd160Finish(slots[6], Ripemd160);
  WhirlpoolFinish(Whirlpool, slots[7]);
}

std::array<EngineUnit, EngineUnitCount> UnitsByCost() {
  const std::array<double, EngineUnitCount> cost = CostPerByte();
  std::array<EngineUnit, EngineUnitCount> units;
  for (int i = 0; i < EngineUnitCount; ++i)
    units[static_cast<std::size_t>(i)] = static_cast<EngineUnit>(i);
  std::sort(units.begin(), units.end(), [&](EngineUnit a, EngineUnit b) {
    return cost[static_cast<std::size_t>(a)] > cost[static_cast<std::size_t>(b)];
  });
  return units;
}
