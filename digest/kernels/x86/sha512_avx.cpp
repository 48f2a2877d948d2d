// SHA-512 with the message schedule computed for several blocks at once
// (sha512_schedule.h): the schedule words, with the round constants already
// added, go to a table on the stack, and the scalar rounds of each block then
// take one load per round instead of computing the schedule between the
// rounds. This file is baseline x86-64: only the schedules are vector code,
// each in a file of its own compiled for its instruction set.

#include "digest/kernels/x86/sha512_avx.h"

#include <algorithm>

#include "digest/kernels/sha2_rounds.h"

namespace {

constexpr std::size_t kBlockBytes = 128;
constexpr int kRounds = 80;

template <std::size_t Lanes>
using Schedules = std::uint64_t[kRounds][Lanes];

// The working words of one context, and the terms of Majority that the
// round before leaves: b ^ c and b & c are its a ^ b and a & b.
struct Chain {
  std::uint64_t s[8];
  std::uint64_t bXorC;
  std::uint64_t bAndC;
};

// The words of a round in their roles: word (i - r) mod 8 of s is the i-th,
// a being the 0th. Over a round d becomes the new e and h the new a, so the
// roles move on by one.
struct Roles {
  std::uint64_t a, b, e, f, g;
  std::uint64_t& d;
  std::uint64_t& h;
};

[[gnu::always_inline]] inline Roles RolesOf(Chain& chain, int r) {
  auto word = [&](int i) -> std::uint64_t& { return chain.s[(i - r + 8) % 8]; };
  return {word(0), word(1), word(4), word(5), word(6), word(3), word(7)};
}

// A round shaped for a lone chain, whose pace is the latency of a round.
// Each sum takes the words known early first, so the fresh e and a meet only
// its last additions; Majority(a, b, c) = (a & (b ^ c)) + (b & c), the two
// terms having no bit in common, leaves a a single operation before the sum.
[[gnu::always_inline]] inline void ShortPathRound(Chain& chain, int r,
                                                  std::uint64_t constantPlusWord) {
  const Roles w = RolesOf(chain, r);
  const std::uint64_t hk = w.h + constantPlusWord;
  const std::uint64_t choose = sha2::Choose(w.e, w.f, w.g);
  const std::uint64_t sigma1 = Sha512Functions::BigSigma1(w.e);
  w.d = w.d + hk + choose + sigma1;
  w.h = hk + chain.bAndC + choose + sigma1 + (w.a & chain.bXorC) + Sha512Functions::BigSigma0(w.a);
  chain.bXorC = w.a ^ w.b;
  chain.bAndC = w.a & w.b;
}

// A round with the fewest operations, for two chains side by side, which
// keep every integer unit busy: Majority(a, b, c) = b ^ ((a ^ b) & (b ^ c)).
[[gnu::always_inline]] inline void FewOperationsRound(Chain& chain, int r,
                                                      std::uint64_t constantPlusWord) {
  const Roles w = RolesOf(chain, r);
  const std::uint64_t t1 =
      w.h + constantPlusWord + sha2::Choose(w.e, w.f, w.g) + Sha512Functions::BigSigma1(w.e);
  const std::uint64_t aXorB = w.a ^ w.b;
  w.d += t1;
  w.h = t1 + (w.b ^ (aXorB & chain.bXorC)) + Sha512Functions::BigSigma0(w.a);
  chain.bXorC = aXorB;
}

// The 80 rounds of one block into each of the chaining values, round by
// round across them so that their independent chains overlap.
template <std::size_t Contexts, std::size_t Lanes>
[[gnu::always_inline]] inline void Rounds(std::uint64_t* const (&hashes)[Contexts],
                                          const Schedules<Lanes>& schedules, std::size_t lane) {
  Chain chains[Contexts];
  for (std::size_t n = 0; n < Contexts; ++n) {
    Chain& chain = chains[n];
    for (int i = 0; i < 8; ++i) chain.s[i] = hashes[n][i];
    chain.bXorC = chain.s[1] ^ chain.s[2];
    chain.bAndC = chain.s[1] & chain.s[2];
  }
  for (int t = 0; t < kRounds; t += 8) {
    // Eight rounds bring every word back to its starting role.
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) {
      const std::uint64_t kw = schedules[t + r][lane];
#pragma GCC unroll 2
      for (std::size_t n = 0; n < Contexts; ++n) {
        if constexpr (Contexts == 1) {
          ShortPathRound(chains[n], r, kw);
        } else {
          FewOperationsRound(chains[n], r, kw);
        }
      }
    }
  }
  for (std::size_t n = 0; n < Contexts; ++n) {
    for (int i = 0; i < 8; ++i) hashes[n][i] += chains[n].s[i];
  }
}

// All blocks, a vector's lanes of them at a time, into each of the chaining values.
template <std::size_t Lanes, std::size_t Contexts>
void Blocks(void (*schedule)(const std::uint8_t*, std::size_t, Schedules<Lanes>&),
            const std::uint8_t* blocks, std::size_t count,
            std::uint64_t* const (&hashes)[Contexts]) {
  alignas(64) Schedules<Lanes> schedules;
  while (count != 0) {
    const std::size_t batch = std::min(count, Lanes);
    schedule(blocks, batch, schedules);
    for (std::size_t lane = 0; lane < batch; ++lane) Rounds(hashes, schedules, lane);
    blocks += batch * kBlockBytes;
    count -= batch;
  }
}

}  // namespace

void Sha512BlocksAvx512(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count) {
  std::uint64_t* const hashes[] = {hash};
  Blocks(Sha512ScheduleAvx512, blocks, count, hashes);
}

void Sha512BlockPairsAvx512(std::uint64_t (&first)[8], std::uint64_t (&second)[8],
                            const std::uint8_t* blocks, std::size_t count) {
  std::uint64_t* const hashes[] = {first, second};
  Blocks(Sha512ScheduleAvx512, blocks, count, hashes);
}

void Sha512BlocksAvx2(std::uint64_t (&hash)[8], const std::uint8_t* blocks, std::size_t count) {
  std::uint64_t* const hashes[] = {hash};
  Blocks(Sha512ScheduleAvx2, blocks, count, hashes);
}

void Sha512BlockPairsAvx2(std::uint64_t (&first)[8], std::uint64_t (&second)[8],
                          const std::uint8_t* blocks, std::size_t count) {
  std::uint64_t* const hashes[] = {first, second};
  Blocks(Sha512ScheduleAvx2, blocks, count, hashes);
}
