#pragma once

#include <cstdint>

#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha2.h"
#include "digest/whirlpool.h"
#include "job/hash_results.h"

// The eight digest contexts of one job, driven together. CRC-32 needs no
// context: the job keeps its running value in HashResults.
struct DigestEngines {
  Md5Context Md5;
  Sha1Context Sha1;
  Sha2Context Sha2[4];  // 224, 256, 384 and 512 bits
  Ripemd160Context Ripemd160;
  WhirlpoolContext Whirlpool;

  void Start();
  void Add(const std::uint8_t* data, std::uint32_t length);
  // Each digest goes to the start of its slot; the rest of a slot is left alone.
  void Finish(std::uint8_t (&slots)[SlotCount][SlotSize]);
};
