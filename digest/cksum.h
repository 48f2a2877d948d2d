#pragma once

// The sums cksum writes beside its size: its CRC (POSIX, the input's length
// appended to it as its least significant bytes first, the result
// inverted), and the SysV and BSD sums with the size in 512- and 1024-byte
// blocks. Contexts are plain and caller-owned; a Finish leaves its context
// as it was.

#include <cstdint>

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

// The sizes the two sums are written with: whole blocks, the last one
// counted even when it is partial.
std::uint64_t SysvBlocks(std::uint64_t length);
std::uint64_t BsdBlocks(std::uint64_t length);
