#pragma once

// Internal to the digest library: SHA-1 and SHA-256 on the processor's SHA
// extensions as lanes of stitch.h, for files compiled for SHA and SSE4.1
// (digest/kernels/x86/CMakeLists.txt). Everything here has internal
// linkage, so that no copy built for these instructions can stand in for a
// baseline one at link time.
//
// The round instructions keep the working state in vector lanes: SHA-1 as
// A..D in one register and E beside it, SHA-256 as the halves {A,B,E,F} and
// {C,D,G,H}. Each block's state is added back into the chaining value, which
// is moved into and out of that lane order once per lane, not per block.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/sha256_constants.h"
#include "digest/kernels/stitch.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

inline __m128i LoadBytes(const void* bytes) {
  return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

// SHA-1 over 64-byte blocks, four rounds a step.
class Sha1NiLane {
 public:
  static constexpr int kStepsPerPiece = 20;

  explicit Sha1NiLane(std::uint32_t (&hash)[5]) : hash_(hash) {
    abcd_ = _mm_shuffle_epi32(LoadBytes(hash), 0x1B);
    e_ = _mm_set_epi32(static_cast<int>(hash[4]), 0, 0, 0);
  }
  ~Sha1NiLane() {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash_), _mm_shuffle_epi32(abcd_, 0x1B));
    hash_[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e_, 3));
  }
  Sha1NiLane(const Sha1NiLane&) = delete;
  Sha1NiLane& operator=(const Sha1NiLane&) = delete;

  [[gnu::always_inline]] void Begin(const std::uint8_t* block) {
    stitch::Unrolled<4>([&](auto i) { words_[i] = LoadWords(block + 16 * i); });
    blockAbcd_ = abcd_;
    abcdBefore_ = abcd_;
  }

  // Rounds 4G to 4G + 3. words_[G % 4] gives way to the words of these
  // rounds; abcdBefore_ is the state before the previous four rounds, whose
  // A, rotated, is the E of these.
  template <int G>
  [[gnu::always_inline]] void Step() {
    __m128i& w = words_[G % 4];
    if constexpr (G >= 4) {
      const __m128i mixed =
          _mm_xor_si128(_mm_sha1msg1_epu32(w, words_[(G + 1) % 4]), words_[(G + 2) % 4]);
      w = _mm_sha1msg2_epu32(mixed, words_[(G + 3) % 4]);
    }
    const __m128i wordsWithE = G == 0 ? _mm_add_epi32(e_, w) : _mm_sha1nexte_epu32(abcdBefore_, w);
    abcdBefore_ = abcd_;
    abcd_ = _mm_sha1rnds4_epu32(abcd_, wordsWithE, G / 5);
  }

  [[gnu::always_inline]] void End() {
    e_ = _mm_sha1nexte_epu32(abcdBefore_, e_);
    abcd_ = _mm_add_epi32(abcd_, blockAbcd_);
  }

 private:
  // Four message words, the first in the top lane, where sha1rnds4 takes it.
  static __m128i LoadWords(const std::uint8_t* bytes) {
    const __m128i reverseAllBytes = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
    return _mm_shuffle_epi8(LoadBytes(bytes), reverseAllBytes);
  }

  std::uint32_t (&hash_)[5];
  __m128i abcd_;
  __m128i e_;  // E of the block, in the top lane
  __m128i words_[4];
  __m128i blockAbcd_;
  __m128i abcdBefore_;
};

// SHA-256 over 64-byte blocks into N chaining values at once, four rounds a
// step: one message schedule feeds N independent round chains.
template <std::size_t N>
class Sha256NiLane {
 public:
  static constexpr int kStepsPerPiece = 16;

  explicit Sha256NiLane(std::uint32_t* const (&hashes)[N]) {
    stitch::Unrolled<N>([&](auto i) {
      hashes_[i] = hashes[i];
      const __m128i badc = _mm_shuffle_epi32(LoadBytes(hashes[i]), 0xB1);
      const __m128i hgfe = _mm_shuffle_epi32(LoadBytes(hashes[i] + 4), 0x1B);
      chains_[i] = {_mm_alignr_epi8(badc, hgfe, 8), _mm_blend_epi16(hgfe, badc, 0xF0)};
    });
  }
  ~Sha256NiLane() {
    stitch::Unrolled<N>([&](auto i) {
      const __m128i feba = _mm_shuffle_epi32(chains_[i].abef, 0x1B);
      const __m128i dchg = _mm_shuffle_epi32(chains_[i].cdgh, 0xB1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(hashes_[i]), _mm_blend_epi16(feba, dchg, 0xF0));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(hashes_[i] + 4), _mm_alignr_epi8(dchg, feba, 8));
    });
  }
  Sha256NiLane(const Sha256NiLane&) = delete;
  Sha256NiLane& operator=(const Sha256NiLane&) = delete;

  [[gnu::always_inline]] void Begin(const std::uint8_t* block) {
    // Four message words in round order from the bottom lane up.
    const __m128i swapWordBytes = _mm_set_epi64x(0x0C0D0E0F08090A0B, 0x0405060700010203);
    stitch::Unrolled<4>(
        [&](auto i) { words_[i] = _mm_shuffle_epi8(LoadBytes(block + 16 * i), swapWordBytes); });
    stitch::Unrolled<N>([&](auto i) { blockChains_[i] = chains_[i]; });
  }

  // Rounds 4Q to 4Q + 3. From Q = 4 on, words_[Q % 4], the words of rounds
  // 4Q - 16 to 4Q - 13, gives way to those of these rounds.
  template <int Q>
  [[gnu::always_inline]] void Step() {
    if constexpr (Q >= 4) {
      const __m128i& minus4 = words_[(Q + 3) % 4];
      const __m128i minus7 = _mm_alignr_epi8(minus4, words_[(Q + 2) % 4], 4);
      __m128i& w = words_[Q % 4];
      w = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w, words_[(Q + 1) % 4]), minus7),
                               minus4);
    }
    const __m128i constantsPlusWords =
        _mm_add_epi32(words_[Q % 4], LoadBytes(kSha256RoundConstants + std::size_t{4} * Q));
    stitch::Unrolled<N>([&](auto i) { FourRounds(chains_[i], constantsPlusWords); });
  }

  [[gnu::always_inline]] void End() {
    stitch::Unrolled<N>([&](auto i) {
      chains_[i].abef = _mm_add_epi32(chains_[i].abef, blockChains_[i].abef);
      chains_[i].cdgh = _mm_add_epi32(chains_[i].cdgh, blockChains_[i].cdgh);
    });
  }

 private:
  struct Chain {
    __m128i abef;  // A in the top lane, F in the bottom one
    __m128i cdgh;
  };

  // sha256rnds2 does two rounds with the bottom two lanes of
  // constantsPlusWords and returns the new {A,B,E,F}; the old one is then
  // the new {C,D,G,H}.
  [[gnu::always_inline]] static void FourRounds(Chain& chain, __m128i constantsPlusWords) {
    const __m128i halfway = _mm_sha256rnds2_epu32(chain.cdgh, chain.abef, constantsPlusWords);
    chain.cdgh = halfway;
    chain.abef =
        _mm_sha256rnds2_epu32(chain.abef, halfway, _mm_shuffle_epi32(constantsPlusWords, 0x0E));
  }

  std::uint32_t* hashes_[N];
  Chain chains_[N];
  Chain blockChains_[N];
  __m128i words_[4];
};

}  // namespace
