#include "job/hash_results.h"

#include "digest/kernels/byte_order.h"

std::string RowValueText(const HashResults& results, Algorithm algorithm, LetterCase letters) {
  if (!results.HashDone) return {};
  const ResultRow& row = ResultRows[IndexOf(algorithm)];
  if (!row.Slot) {
    // Most significant byte first, so that a CRC-32 reads as its number.
    std::uint8_t crcBytes[sizeof results.CrcValue];
    byte_order::StoreBig(crcBytes, &results.CrcValue, 1);
    return DigestToHex(crcBytes, sizeof crcBytes, letters);
  }
  return DigestToHex(results.DigestSlots[*row.Slot], row.Bytes, letters);
}
