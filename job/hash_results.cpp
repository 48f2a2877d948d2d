#include "job/hash_results.h"

#include "digest/kernels/byte_order.h"
#include "job/digest_text.h"

std::string RowValueText(const HashResults& results, int row) {
  if (!results.HashDone) return {};
  const ResultRow& info = ResultRows[static_cast<std::size_t>(row)];
  if (info.Slot < 0) {
    // Most significant byte first, so that a CRC-32 reads as its number.
    std::uint8_t crcBytes[sizeof results.CrcValue];
    byte_order::StoreBig(crcBytes, &results.CrcValue, 1);
    return DigestToHex(crcBytes, sizeof crcBytes, results.UpperHex);
  }
  return DigestToHex(results.DigestSlots[info.Slot], info.Bytes, results.UpperHex);
}
