#include "job/digest_engines.h"

void DigestEngines::Start(AlgorithmSet wanted, const EngineSettings& settings) {
  // Chosen again only for another set, not once a file in a run of many.
  if (!(wanted == Wanted)) Units = EngineUnits(wanted);
  Wanted = wanted;
  Settings = settings;
  ForEachAlgorithm([&](auto a) {
    if (wanted.Has(a())) StartEngine<a()>(Contexts.Of<a()>(), settings);
  });
  // The CRC-32 is read while the job runs, wanted or not.
  Contexts.Of<Algorithm::Crc32>().Value = 0;
}

void DigestEngines::Add(const std::uint8_t* data, std::uint32_t length) {
  for (const EngineUnit& unit : Units) unit.Add(Contexts, data, length);
}

std::uint32_t DigestEngines::Crc32() { return Contexts.Of<Algorithm::Crc32>().Value; }

void DigestEngines::Finish(HashResults& results, OtherValues& others) {
  others.Clear();
  ForEachAlgorithm([&](auto a) {
    if (!Wanted.Has(a())) return;
    if (!InfoOf(a()).InWindow) {
      Engine<a()>::Finish(Contexts.Of<a()>(), others.Place(a(), Settings.OutputBytes(a())));
      return;
    }
    const ResultRow& row = ResultRows[IndexOf(a())];
    if (!row.Slot) {
      results.CrcValue = Crc32();
    } else {
      Engine<a()>::Finish(Contexts.Of<a()>(), results.DigestSlots[*row.Slot]);
    }
  });
}
