#include "job/digest_engines.h"

#include <algorithm>
#include <numeric>

#include "digest/crc32.h"

namespace {

constexpr std::int32_t kSha2Bits[4] = {224, 256, 384, 512};

// Nanoseconds per byte of each unit on its fastest path, from the engine
// benchmark (script/bench). Rebalance here when an engine changes speed.
constexpr std::array<double, EngineUnitCount> kCostPerByte = {
    0.02,  // CRC-32
    1.5,   // MD5
    0.6,   // SHA-1
    1.0,   // SHA-224 + SHA-256
    1.3,   // SHA-384 + SHA-512
    2.0,   // RIPEMD-160
    1.4,   // WHIRLPOOL
};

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
  for (int unit = 0; unit < EngineUnitCount; ++unit) Add(static_cast<EngineUnit>(unit), data, length);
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

std::vector<std::vector<EngineUnit>> BalancedGroups(int groups) {
  groups = std::clamp(groups, 1, EngineUnitCount);
  std::array<int, EngineUnitCount> byCost;
  std::iota(byCost.begin(), byCost.end(), 0);
  std::sort(byCost.begin(), byCost.end(), [](int a, int b) { return kCostPerByte[a] > kCostPerByte[b]; });

  // Costliest unit first, each into the group with the least work so far.
  std::vector<std::vector<EngineUnit>> result(static_cast<std::size_t>(groups));
  std::vector<double> load(static_cast<std::size_t>(groups), 0.0);
  for (int unit : byCost) {
    const auto lightest = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    result[lightest].push_back(static_cast<EngineUnit>(unit));
    load[lightest] += kCostPerByte[static_cast<std::size_t>(unit)];
  }
  return result;
}
