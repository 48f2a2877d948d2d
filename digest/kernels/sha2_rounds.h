#pragma once

// The rounds SHA-256 and SHA-512 share: the same functions of the working
// words over 32- or 64-bit words with their own rotation amounts, and the
// same pass of sixteen rounds whose schedule rolls through a window of
// sixteen words. Internal to the digest library.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "digest/kernels/boolean_functions.h"

struct Sha256Functions {
  using Word = std::uint32_t;
  static Word BigSigma0(Word x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
  static Word BigSigma1(Word x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
  static Word SmallSigma0(Word x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
  static Word SmallSigma1(Word x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
};

struct Sha512Functions {
  using Word = std::uint64_t;
  static Word BigSigma0(Word x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
  static Word BigSigma1(Word x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
  static Word SmallSigma0(Word x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
  static Word SmallSigma1(Word x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }
};

namespace sha2 {

using boolean::Choose;
using boolean::Majority;

// Schedule word for round t of a pass: the first pass takes the block as it
// stands, later passes write word t + 16 over word t of the circular window.
template <typename F, bool Expand>
inline typename F::Word ScheduleWord(typename F::Word (&w)[16], int t) {
  if constexpr (Expand) {
    w[t] += F::SmallSigma1(w[(t + 14) & 15]) + w[(t + 9) & 15] + F::SmallSigma0(w[(t + 1) & 15]);
  }
  return w[t];
}

// One round: d becomes the new e and h the new a. The caller rotates the
// roles of a..h by passing the words in shifted order.
template <typename F, typename Word = typename F::Word>
inline void Round(Word a, Word b, Word c, Word& d, Word e, Word f, Word g, Word& h,
                  Word constantPlusWord) {
  const Word t1 = h + F::BigSigma1(e) + Choose(e, f, g) + constantPlusWord;
  d += t1;
  h = t1 + F::BigSigma0(a) + Majority(a, b, c);
}

// Sixteen rounds, after which every word is back in its starting role.
// Inlined so that the working words stay in registers across passes.
template <typename F, bool Expand, typename Word = typename F::Word>
[[gnu::always_inline]] inline void Pass(Word (&working)[8], Word (&w)[16], const Word* k) {
  auto& [a, b, c, d, e, f, g, h] = working;
  Round<F>(a, b, c, d, e, f, g, h, k[0] + ScheduleWord<F, Expand>(w, 0));
  Round<F>(h, a, b, c, d, e, f, g, k[1] + ScheduleWord<F, Expand>(w, 1));
  Round<F>(g, h, a, b, c, d, e, f, k[2] + ScheduleWord<F, Expand>(w, 2));
  Round<F>(f, g, h, a, b, c, d, e, k[3] + ScheduleWord<F, Expand>(w, 3));
  Round<F>(e, f, g, h, a, b, c, d, k[4] + ScheduleWord<F, Expand>(w, 4));
  Round<F>(d, e, f, g, h, a, b, c, k[5] + ScheduleWord<F, Expand>(w, 5));
  Round<F>(c, d, e, f, g, h, a, b, k[6] + ScheduleWord<F, Expand>(w, 6));
  Round<F>(b, c, d, e, f, g, h, a, k[7] + ScheduleWord<F, Expand>(w, 7));
  Round<F>(a, b, c, d, e, f, g, h, k[8] + ScheduleWord<F, Expand>(w, 8));
  Round<F>(h, a, b, c, d, e, f, g, k[9] + ScheduleWord<F, Expand>(w, 9));
  Round<F>(g, h, a, b, c, d, e, f, k[10] + ScheduleWord<F, Expand>(w, 10));
  Round<F>(f, g, h, a, b, c, d, e, k[11] + ScheduleWord<F, Expand>(w, 11));
  Round<F>(e, f, g, h, a, b, c, d, k[12] + ScheduleWord<F, Expand>(w, 12));
  Round<F>(d, e, f, g, h, a, b, c, k[13] + ScheduleWord<F, Expand>(w, 13));
  Round<F>(c, d, e, f, g, h, a, b, k[14] + ScheduleWord<F, Expand>(w, 14));
  Round<F>(b, c, d, e, f, g, h, a, k[15] + ScheduleWord<F, Expand>(w, 15));
}

// One block, given as the sixteen big-endian word values of window, into
// hash; window is left holding the end of the message schedule.
template <typename F, typename Word = typename F::Word, std::size_t Rounds>
void Compress(Word (&hash)[8], Word (&window)[16], const Word (&constants)[Rounds]) {
  Word working[8];
  std::copy(std::begin(hash), std::end(hash), working);
  Pass<F, false>(working, window, constants);
  for (std::size_t first = 16; first < Rounds; first += 16)
    Pass<F, true>(working, window, constants + first);
  for (int i = 0; i < 8; ++i) hash[i] += working[i];
}

}  // namespace sha2
