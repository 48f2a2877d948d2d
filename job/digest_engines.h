#pragma once

#include <cstdint>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/engine_units.h"
#include "job/hash_results.h"

// The contexts of one job and the units that drive the wanted ones.
struct DigestEngines {
  EngineContexts Contexts;
  AlgorithmSet Wanted;
  EngineUnits Units{AlgorithmSet{}};

  void Start(AlgorithmSet wanted = AlgorithmSet::All());
  // Feeds data to every unit in turn.
  void Add(const std::uint8_t* data, std::uint32_t length);
  // The CRC-32 of the bytes so far (0 while it is not wanted).
  std::uint32_t Crc32();
  // CRC-32 to crcValue, each other wanted digest to the start of its slot;
  // what is not wanted is left alone.
  void Finish(std::uint32_t& crcValue, std::uint8_t (&slots)[SlotCount][SlotSize]);
};
