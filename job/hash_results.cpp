#include "job/hash_results.h"

#include "job/digest_text.h"

std::string RowValueText(const HashResults& results, int row) {
  if (!results.HashDone) return {};
  const ResultRow& info = ResultRows[static_cast<std::size_t>(row)];
  if (info.Slot < 0) {
    std::uint8_t crcBytes[4];
    PutBigEndian32(crcBytes, results.CrcValue);
    return DigestToHex(crcBytes, 4, results.UpperHex);
  }
  return DigestToHex(results.DigestSlots[info.Slot], info.Bytes, results.UpperHex);
}
