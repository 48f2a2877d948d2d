#include "job/digest_engines.h"

namespace {
constexpr std::int32_t kSha2Bits[4] = {224, 256, 384, 512};
}

void DigestEngines::Start() {
  Sha1Start(Sha1);
  Md5Start(Md5);
  for (int i = 0; i < 4; ++i) Sha2Start(kSha2Bits[i], Sha2[i]);
  Ripemd160Start(Ripemd160);
  WhirlpoolStart(Whirlpool);
}

void DigestEngines::Add(const std::uint8_t* data, std::uint32_t length) {
  Md5Add(Md5, data, length);
  Sha1Add(data, length, Sha1);
  for (auto& sha2 : Sha2) Sha2Add(data, length, sha2);
  Ripemd160Add(Ripemd160, data, length);
  // WHIRLPOOL counts bits; a chunk never exceeds 512 MiB, so 8 * length fits.
  WhirlpoolAdd(data, length * 8u, Whirlpool);
}

void DigestEngines::Finish(std::uint8_t (&slots)[SlotCount][SlotSize]) {
  Md5Finish(slots[0], Md5);
  Sha1Finish(slots[1], Sha1);
  for (int i = 0; i < 4; ++i) Sha2Finish(slots[2 + i], Sha2[i]);
  Ripemd160Finish(slots[6], Ripemd160);
  WhirlpoolFinish(Whirlpool, slots[7]);
}
