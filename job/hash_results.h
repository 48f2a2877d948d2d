#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "digest/algorithms.h"
#include "job/digest_text.h"

// One row per algorithm the window shows, in its order. CRC32's value is
// CrcValue; every other row's digest has a slot of its own.
inline constexpr int RowCount = WindowAlgorithmCount;
inline constexpr int SlotCount = RowCount - 1;

struct ResultRow {
  Algorithm Id;
  const char* Caption;
  std::optional<std::size_t> Slot;  // in DigestSlots; none for CRC32, whose value is CrcValue
  std::uint32_t Bytes;              // digest bytes shown
};

inline constexpr std::array<ResultRow, RowCount> ResultRows = [] {
  std::array<ResultRow, RowCount> rows{};
  std::size_t slot = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AlgorithmInfo& info = Algorithms[i];
    const bool isCrc = info.Id == Algorithm::Crc32;
    rows[i] = {info.Id, info.Caption.data(),
               isCrc ? std::nullopt : std::optional<std::size_t>(slot++), info.Length.Default};
  }
  return rows;
}();

// The longest digest a slot holds.
inline constexpr int SlotSize = [] {
  std::uint32_t most = 0;
  for (const ResultRow& row : ResultRows) most = row.Bytes > most ? row.Bytes : most;
  return static_cast<int>(most);
}();

// The last job's results and the display settings.
struct HashResults {
  // True while CrcValue and DigestSlots hold the complete values of the last
  // file whose job finished. Written on the owner's thread only.
  bool HashDone = false;
  // The file to hash, as the operating system spells it (bytes, not
  // necessarily valid UTF-8). Changed only while no job runs.
  std::string FileName;
  bool UpperHex = true;
  std::array<bool, RowCount> ShowFlags = [] {
    std::array<bool, RowCount> all{};
    all.fill(true);
    return all;
  }();
  std::uint32_t CrcValue = 0;
  std::uint8_t DigestSlots[SlotCount][SlotSize] = {};
};

// The letter case the window shows values in.
inline LetterCase ShownCase(const HashResults& results) {
  return results.UpperHex ? LetterCase::Capital : LetterCase::Small;
}

// The hexadecimal text of a window row's value (algorithm: one of ResultRows)
// in the letter case given, or the empty text while there is no finished
// value.
std::string RowValueText(const HashResults& results, Algorithm algorithm, LetterCase letters);
