// SHA-512 with the message schedule computed for several blocks at once:
// 64-bit lane b of a vector register holds the schedule word of block b, so
// one vector step yields W[t] for eight blocks (AVX-512) or four (AVX2). The
// schedule words, with the round constants already added, go to a table on
// the stack, and the scalar rounds of each block then take one load per
// round instead of computing the schedule between the rounds.

#include "digest/sha512_avx.h"

#include <algorithm>

#include "digest/vector_intrinsics.h"

// Only the schedule functions, marked with these, touch vector registers; the
// rounds and the rest of the library stay baseline x86-64.
#define SHA512_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#define SHA512_AVX2 __attribute__((target("avx2")))

namespace {

constexpr std::size_t kBlockBytes = 128;
constexpr int kRounds = 80;
constexpr std::size_t kAvx512Lanes = 8;
constexpr std::size_t kAvx2Lanes = 4;

// Entry [t][b] is W[t] + K[t] of round t for block b, for as many blocks as
// a vector register has 64-bit lanes.
template <std::size_t Lanes>
using Schedules = std::uint64_t[kRounds][Lanes];

// The byte order within each 64-bit word reversed, as a byte shuffle index
// for each 128-bit lane.
constexpr long long kByteSwapLow = 0x0001020304050607;
constexpr long long kByteSwapHigh = 0x08090A0B0C0D0E0F;

constexpr int kXorOfThree = 0x96;  // truth table of x ^ y ^ z for vpternlogq

// The AVX-512 schedule: eight blocks.

SHA512_AVX512 __m512i Add(__m512i x, __m512i y) { return _mm512_add_epi64(x, y); }

SHA512_AVX512 __m512i SmallSigma0(__m512i x) {
  return _mm512_ternarylogic_epi64(_mm512_ror_epi64(x, 1), _mm512_ror_epi64(x, 8),
                                   _mm512_srli_epi64(x, 7), kXorOfThree);
}

SHA512_AVX512 __m512i SmallSigma1(__m512i x) {
  return _mm512_ternarylogic_epi64(_mm512_ror_epi64(x, 19), _mm512_ror_epi64(x, 61),
                                   _mm512_srli_epi64(x, 6), kXorOfThree);
}

// Turns eight rows of eight words into eight columns: rows[j] ends up
// holding word j of every former row.
SHA512_AVX512 void Transpose(__m512i (&rows)[8]) {
  __m512i pairs[8];  // 64-bit interleave of neighbouring rows
  for (int i = 0; i < 8; i += 2) {
    pairs[i] = _mm512_unpacklo_epi64(rows[i], rows[i + 1]);
    pairs[i + 1] = _mm512_unpackhi_epi64(rows[i], rows[i + 1]);
  }
  __m512i quads[8];  // 128-bit gathering of the pairs of four rows
  for (int half = 0; half < 8; half += 4) {
    for (int odd = 0; odd < 2; ++odd) {
      const __m512i low = pairs[half + odd];
      const __m512i high = pairs[half + odd + 2];
      quads[half + 2 * odd] = _mm512_shuffle_i64x2(low, high, 0x88);
      quads[half + 2 * odd + 1] = _mm512_shuffle_i64x2(low, high, 0xDD);
    }
  }
  // quads[k] holds, for rows 0-3 (k < 4) or 4-7, the words {w, w + 4} with
  // w = 0, 2, 1, 3 for k mod 4 = 0, 1, 2, 3.
  constexpr int kFirstWord[4] = {0, 2, 1, 3};
  for (int k = 0; k < 4; ++k) {
    rows[kFirstWord[k]] = _mm512_shuffle_i64x2(quads[k], quads[k + 4], 0x88);
    rows[kFirstWord[k] + 4] = _mm512_shuffle_i64x2(quads[k], quads[k + 4], 0xDD);
  }
}

// The sixteen message words of up to eight blocks as big-endian values, word
// j of block b in lane b of words[j]. Lanes past count hold zeros.
SHA512_AVX512 void LoadWords(const std::uint8_t* blocks, std::size_t count, __m512i (&words)[16]) {
  // Reverses the bytes of each 64-bit lane.
  const __m512i byteSwap =
      _mm512_set_epi64(kByteSwapHigh, kByteSwapLow, kByteSwapHigh, kByteSwapLow, kByteSwapHigh,
                       kByteSwapLow, kByteSwapHigh, kByteSwapLow);
  for (std::size_t half = 0; half < 2; ++half) {
    __m512i rows[8];
    for (std::size_t b = 0; b < kAvx512Lanes; ++b) {
      rows[b] = b < count ? _mm512_loadu_si512(blocks + b * kBlockBytes + half * 64)
                          : _mm512_setzero_si512();
    }
    Transpose(rows);
    for (std::size_t j = 0; j < 8; ++j)
      words[8 * half + j] = _mm512_shuffle_epi8(rows[j], byteSwap);
  }
}

// W[t] + K[t] for every round of up to eight blocks.
SHA512_AVX512 void Schedule(const std::uint8_t* blocks, std::size_t count,
                            Schedules<kAvx512Lanes>& out) {
  __m512i w[16];  // circular window: W[t] lives at index t mod 16
  LoadWords(blocks, count, w);
#pragma GCC unroll 80
  for (int t = 0; t < kRounds; ++t) {
    __m512i& word = w[t % 16];
    if (t >= 16) {
      word = Add(Add(word, SmallSigma0(w[(t + 1) % 16])),
                 Add(w[(t + 9) % 16], SmallSigma1(w[(t + 14) % 16])));
    }
    _mm512_store_si512(
        out[t], Add(word, _mm512_set1_epi64(static_cast<long long>(kSha512RoundConstants[t]))));
  }
}

// The AVX2 schedule: four blocks, rotations made of two shifts.

SHA512_AVX2 __m256i Add(__m256i x, __m256i y) { return _mm256_add_epi64(x, y); }

template <int Bits>
SHA512_AVX2 __m256i RotateRight(__m256i x) {
  return _mm256_or_si256(_mm256_srli_epi64(x, Bits), _mm256_slli_epi64(x, 64 - Bits));
}

SHA512_AVX2 __m256i SmallSigma0(__m256i x) {
  return _mm256_xor_si256(_mm256_xor_si256(RotateRight<1>(x), RotateRight<8>(x)),
                          _mm256_srli_epi64(x, 7));
}

SHA512_AVX2 __m256i SmallSigma1(__m256i x) {
  return _mm256_xor_si256(_mm256_xor_si256(RotateRight<19>(x), RotateRight<61>(x)),
                          _mm256_srli_epi64(x, 6));
}

// Turns four rows of four words into four columns: rows[j] ends up holding
// word j of every former row.
SHA512_AVX2 void Transpose(__m256i (&rows)[4]) {
  const __m256i even01 = _mm256_unpacklo_epi64(rows[0], rows[1]);  // words 0 and 2
  const __m256i odd01 = _mm256_unpackhi_epi64(rows[0], rows[1]);   // words 1 and 3
  const __m256i even23 = _mm256_unpacklo_epi64(rows[2], rows[3]);
  const __m256i odd23 = _mm256_unpackhi_epi64(rows[2], rows[3]);
  rows[0] = _mm256_permute2x128_si256(even01, even23, 0x20);
  rows[1] = _mm256_permute2x128_si256(odd01, odd23, 0x20);
  rows[2] = _mm256_permute2x128_si256(even01, even23, 0x31);
  rows[3] = _mm256_permute2x128_si256(odd01, odd23, 0x31);
}

// The sixteen message words of up to four blocks as big-endian values, word
// j of block b in lane b of words[j]. Lanes past count hold zeros.
SHA512_AVX2 void LoadWords(const std::uint8_t* blocks, std::size_t count, __m256i (&words)[16]) {
  const __m256i byteSwap =
      _mm256_set_epi64x(kByteSwapHigh, kByteSwapLow, kByteSwapHigh, kByteSwapLow);
  for (std::size_t quarter = 0; quarter < 4; ++quarter) {
    __m256i rows[4];
    for (std::size_t b = 0; b < kAvx2Lanes; ++b) {
      rows[b] = b < count ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                blocks + b * kBlockBytes + quarter * 32))
                          : _mm256_setzero_si256();
    }
    Transpose(rows);
    for (std::size_t j = 0; j < 4; ++j)
      words[4 * quarter + j] = _mm256_shuffle_epi8(rows[j], byteSwap);
  }
}

// W[t] + K[t] for every round of up to four blocks.
SHA512_AVX2 void Schedule(const std::uint8_t* blocks, std::size_t count,
                          Schedules<kAvx2Lanes>& out) {
  __m256i w[16];  // circular window: W[t] lives at index t mod 16
  LoadWords(blocks, count, w);
#pragma GCC unroll 80
  for (int t = 0; t < kRounds; ++t) {
    __m256i& word = w[t % 16];
    if (t >= 16) {
      word = Add(Add(word, SmallSigma0(w[(t + 1) % 16])),
                 Add(w[(t + 9) % 16], SmallSigma1(w[(t + 14) % 16])));
    }
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(out[t]),
        Add(word, _mm256_set1_epi64x(static_cast<long long>(kSha512RoundConstants[t]))));
  }
}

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

// The 80 rounds of one block into each of the contexts' Hash, round by round
// across the contexts so that their independent chains overlap.
template <std::size_t Contexts, std::size_t Lanes>
[[gnu::always_inline]] inline void Rounds(Sha512Context* const (&contexts)[Contexts],
                                          const Schedules<Lanes>& schedules, std::size_t lane) {
  Chain chains[Contexts];
  for (std::size_t n = 0; n < Contexts; ++n) {
    Chain& chain = chains[n];
    for (int i = 0; i < 8; ++i) chain.s[i] = contexts[n]->Hash[i];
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
    for (int i = 0; i < 8; ++i) contexts[n]->Hash[i] += chains[n].s[i];
  }
}

// All blocks, a vector's lanes of them at a time, into each of the contexts.
template <std::size_t Lanes, std::size_t Contexts>
void Blocks(const std::uint8_t* blocks, std::size_t count,
            Sha512Context* const (&contexts)[Contexts]) {
  alignas(64) Schedules<Lanes> schedules;
  while (count != 0) {
    const std::size_t batch = std::min(count, Lanes);
    Schedule(blocks, batch, schedules);
    for (std::size_t lane = 0; lane < batch; ++lane) Rounds(contexts, schedules, lane);
    blocks += batch * kBlockBytes;
    count -= batch;
  }
}

}  // namespace

void Sha512BlocksAvx512(const std::uint8_t* blocks, std::size_t count, Sha512Context& ctx) {
  Sha512Context* const contexts[] = {&ctx};
  Blocks<kAvx512Lanes>(blocks, count, contexts);
}

void Sha512BlockPairsAvx512(const std::uint8_t* blocks, std::size_t count, Sha512Context& first,
                            Sha512Context& second) {
  Sha512Context* const contexts[] = {&first, &second};
  Blocks<kAvx512Lanes>(blocks, count, contexts);
}

void Sha512BlocksAvx2(const std::uint8_t* blocks, std::size_t count, Sha512Context& ctx) {
  Sha512Context* const contexts[] = {&ctx};
  Blocks<kAvx2Lanes>(blocks, count, contexts);
}

void Sha512BlockPairsAvx2(const std::uint8_t* blocks, std::size_t count, Sha512Context& first,
                          Sha512Context& second) {
  Sha512Context* const contexts[] = {&first, &second};
  Blocks<kAvx2Lanes>(blocks, count, contexts);
}
