#pragma once

#include <array>
#include <cstdint>
#include <string>

// One row per value the program offers, in the order the result list shows
// them. WHIRLPOOL comes last.
inline constexpr int RowCount = 9;
inline constexpr int SlotCount = 8;
inline constexpr int SlotSize = 64;

struct ResultRow {
  const char* Caption;
  int Slot;             // index into DigestSlots; -1 for the CRC32 row
  std::uint32_t Bytes;  // digest bytes shown
};

inline constexpr std::array<ResultRow, RowCount> ResultRows = {{
    {"CRC32", -1, 4},
    {"MD5", 0, 16},
    {"SHA-1", 1, 20},
    {"SHA-224", 2, 28},
    {"SHA-256", 3, 32},
    {"SHA-384", 4, 48},
    {"SHA-512", 5, 64},
    {"RIPEMD-160", 6, 20},
    {"WHIRLPOOL", 7, 64},
}};

// The last job's results and the display settings.
struct HashResults {
  // True while CrcValue and DigestSlots hold the complete values of the last
  // file whose job finished. Written on the owner's thread only.
  bool HashDone = false;
  // The file to hash, as the operating system spells it (bytes, not
  // necessarily valid UTF-8). Changed only while no job runs.
  std::string FileName;
  bool UpperHex = true;
  std::array<bool, RowCount> ShowFlags = {true, true, true, true, true, true, true, true, true};
  std::uint32_t CrcValue = 0;
  std::uint8_t DigestSlots[SlotCount][SlotSize] = {};
};

// The hexadecimal text of one row's value in the chosen letter case, or the
// empty text while there is no finished value.
std::string RowValueText(const HashResults& results, int row);
