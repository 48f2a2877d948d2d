#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "digest/algorithms.h"

// One row per algorithm, in the order the result list shows them. CRC32's
// value is CrcValue; every other algorithm's digest has a slot of its own.
inline constexpr int RowCount = AlgorithmCount;
inline constexpr int SlotCount = AlgorithmCount - 1;
inline constexpr int SlotSize = MaxDigestBytes;

struct ResultRow {
  Algorithm Id;
  const char* Caption;
  int Slot;             // index into DigestSlots; -1 for the CRC32 row
  std::uint32_t Bytes;  // digest bytes shown
};

inline constexpr std::array<ResultRow, RowCount> ResultRows = [] {
  std::array<ResultRow, RowCount> rows{};
  int slot = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AlgorithmInfo& info = Algorithms[i];
    const bool isCrc = info.Id == Algorithm::Crc32;
    rows[i] = {info.Id, info.Caption.data(), isCrc ? -1 : slot++, info.DigestBytes};
  }
  return rows;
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

// The hexadecimal text of one row's value in the chosen letter case, or the
// empty text while there is no finished value.
std::string RowValueText(const HashResults& results, int row);
