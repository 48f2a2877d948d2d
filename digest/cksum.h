#pragma once

// The sums cksum writes beside its size: its CRC (POSIX, the input's length
// appended to it as its least significant bytes first, the result
// inverted), and the SysV and BSD sums with the size in 512- and 1024-byte
// blocks. Contexts are plain and caller-owned; a Finish leaves its context
// as it was.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "digest/algorithms.h"

struct CksumCrcContext {
  std::uint32_t Register;  // the CRC of the bytes so far, before the length
  std::uint64_t Length;
};

struct SysvSumContext {
  std::uint32_t Sum;  // of every byte, modulo 2^32
  std::uint64_t Length;
};

struct BsdSumContext {
  std::uint16_t Sum;
  std::uint64_t Length;
};

void CksumCrcStart(CksumCrcContext& ctx);
void CksumCrcAdd(CksumCrcContext& ctx, const void* data, std::uint32_t length);
std::uint32_t CksumCrcFinish(const CksumCrcContext& ctx);

// Takes `second`, the context of the bytes that follow first's, into
// first: pieces of one input checked on several threads come together by
// it.
void CksumCrcJoin(CksumCrcContext& first, const CksumCrcContext& second);

void SysvSumStart(SysvSumContext& ctx);
void SysvSumAdd(SysvSumContext& ctx, const void* data, std::uint32_t length);
// The sum folded to 16 bits.
std::uint16_t SysvSumFinish(const SysvSumContext& ctx);

void BsdSumStart(BsdSumContext& ctx);
void BsdSumAdd(BsdSumContext& ctx, const void* data, std::uint32_t length);
std::uint16_t BsdSumFinish(const BsdSumContext& ctx);

// A sum with the length of its input: what the engines of cksum's sums
// write as their value, the sum's four bytes then the length's eight, each
// most significant byte first.
struct CksumValue {
  std::uint32_t Sum;
  std::uint64_t Length;
};
inline constexpr std::uint32_t kCksumValueBytes = 12;
void StoreCksumValue(std::uint8_t* out, CksumValue value);
CksumValue LoadCksumValue(const std::uint8_t* value);

// How cksum writes each of its sums before the name: the sum in decimal
// (zero-padded to SumDigits), then the size in SizeUnit-byte blocks, the
// last one partial (right-aligned to SizeWidth).
struct CksumLineForm {
  Algorithm Id;
  int SumDigits;
  std::uint32_t SizeUnit;
  int SizeWidth;
};
inline constexpr std::array<CksumLineForm, 3> CksumLineForms = {{
    {Algorithm::CksumCrc, 0, 1, 0},
    {Algorithm::SysvSum, 0, 512, 0},
    {Algorithm::BsdSum, 5, 1024, 5},
}};
static_assert([] {
  for (const CksumLineForm& form : CksumLineForms) {
    if (InfoOf(form.Id).Length.Default != kCksumValueBytes) return false;
  }
  return true;
}());

// The form of a's lines where a is one of cksum's sums.
std::optional<CksumLineForm> CksumLineFormOf(Algorithm a);

// "3733384285 12", "1126 1", "03762     1": the value as cksum writes it.
std::string CksumValueText(const CksumLineForm& form, const std::uint8_t* value);
