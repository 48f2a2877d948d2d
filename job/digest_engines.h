#pragma once

#include <cstdint>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/engine_units.h"
#include "job/hash_results.h"
#include "job/other_values.h"

// The contexts of one job and the units that drive the wanted ones.
struct DigestEngines {
  EngineContexts Contexts;
  AlgorithmSet Wanted;
  EngineSettings Settings;
  EngineUnits Units{AlgorithmSet{}};

  void Start(AlgorithmSet wanted = AlgorithmSet::Window(), const EngineSettings& settings = {});
  // Feeds data to every unit in turn.
  void Add(const std::uint8_t* data, std::uint32_t length);
  // The CRC-32 of the bytes so far (0 while it is not wanted).
  std::uint32_t Crc32();
  // Every wanted value: the window's rows into results (CRC-32 to CrcValue,
  // each other to the start of its slot), the others into others; what is
  // not wanted is left alone.
  void Finish(HashResults& results, OtherValues& others);
};
