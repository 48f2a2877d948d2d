#pragma once

#include <array>
#include <cstdint>

#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha2.h"
#include "digest/whirlpool.h"
#include "job/hash_results.h"

// The pieces of work a chunk is fed to. SHA-224 and SHA-256 (and SHA-384 and
// SHA-512) go together: they hash the same blocks with the same schedule.
enum class EngineUnit { Crc32, Md5, Sha1, Sha224And256, Sha384And512, Ripemd160, Whirlpool };
inline constexpr int EngineUnitCount = 7;

// The running CRC-32 and the eight digest contexts of one job, driven together.
struct DigestEngines {
  std::uint32_t Crc32;
  Md5Context Md5;
  Sha1Context Sha1;
  Sha2Context Sha2[4];  // 224, 256, 384 and 512 bits
  Ripemd160Context Ripemd160;
  WhirlpoolContext Whirlpool;

  void Start();
  // Feeds data to every unit in turn.
  void Add(const std::uint8_t* data, std::uint32_t length);
  // Feeds data to one unit; distinct units may be fed on distinct threads.
  void Add(EngineUnit unit, const std::uint8_t* data, std::uint32_t length);
  // Each digest goes to the start of its slot; the rest of a slot is left alone.
  void Finish(std::uint8_t (&slots)[SlotCount][SlotSize]);
};

// Every unit once, the costliest first by its measured time per byte on this
// processor: threads that take units in this order end a chunk close together.
std::array<EngineUnit, EngineUnitCount> UnitsByCost();
