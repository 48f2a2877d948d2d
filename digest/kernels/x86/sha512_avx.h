#pragma once

// Internal to the digest library: the SHA-512 paths whose message schedules
// are computed with AVX-512 or AVX2 while the rounds stay scalar.

#include <cstddef>
#include <cstdint>

// W[t] + K[t] of every round t for up to eight (four) blocks, block b in
// column b; columns past count hold the schedule of zero blocks. out must be
// 64-byte aligned. Only for processors with AVX-512 (AVX2).
// They never throw, and say so, so that callers keep no cleanup path around
// them (which would keep a caller's state in memory).
void Sha512ScheduleAvx512(const std::uint8_t* blocks, std::size_t count,
                          std::uint64_t (&out)[80][8]) noexcept;
void Sha512ScheduleAvx2(const std::uint8_t* blocks, std::size_t count,
                        std::uint64_t (&out)[80][4]) noexcept;

// Run count whole 128-byte blocks, read straight from the caller's bytes,
// through the compression into the chaining value.
void Sha512BlocksAvx512(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);
void Sha512BlocksAvx2(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count);
// The same blocks into two chaining values: one schedule serves both, and
// their two independent round chains run side by side.
void Sha512BlockPairsAvx512(std::uint64_t (&first)[8], std::uint64_t (&second)[8],
                            const std::uint8_t* blocks, std::size_t count);
void Sha512BlockPairsAvx2(std::uint64_t (&first)[8], std::uint64_t (&second)[8],
                          const std::uint8_t* blocks, std::size_t count);
