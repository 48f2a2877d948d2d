#pragma once

// The bitwise functions of three words that MD5, SHA-1, SHA-2 and
// RIPEMD-160 build their steps from, each under the name of what it does.
// Where a step's x is the word the step before just produced, these are
// arranged to do as much as they can with y and z alone while x is still on
// its way. Internal to the digest library.

namespace boolean {

// Selects y where x is 1 and z where x is 0.
template <typename Word>
inline Word Choose(Word x, Word y, Word z) {
  return z ^ (x & (y ^ z));
}

// Selects x where z is 1 and y where z is 0. The two halves share no bit, so
// they may be added, and y & ~z does not wait for x.
template <typename Word>
inline Word ChooseByZ(Word x, Word y, Word z) {
  return (x & z) + (y & ~z);
}

template <typename Word>
inline Word Parity(Word x, Word y, Word z) {
  return x ^ y ^ z;
}

// Each bit as most of the three bits say.
template <typename Word>
inline Word Majority(Word x, Word y, Word z) {
  return (x & y) | (z & (x | y));
}

// x ^ (y | ~z).
template <typename Word>
inline Word XorOrNot(Word x, Word y, Word z) {
  return x ^ (y | ~z);
}

}  // namespace boolean
