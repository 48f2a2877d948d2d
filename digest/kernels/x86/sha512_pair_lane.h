#pragma once

// Internal to the digest library: the rounds of SHA-384 and SHA-512 over the
// same blocks as one chain of 128-bit vectors, the first chaining value in
// the low 64-bit lane and the second in the high one, as a lane of stitch.h. The two
// chains cost the vector units what one costs the scalar ones, and leave the
// scalar units to the lanes stitched beside them. The message schedule comes
// from the AVX-512 schedule of sha512_avx.h, eight blocks at a time, with
// the round constants already added.
//
// For files compiled for AVX-512 (digest/kernels/x86/CMakeLists.txt);
// everything here has internal linkage, so that no copy built for AVX-512 can
// stand in for a baseline one at link time.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "digest/kernels/stitch.h"
#include "digest/kernels/x86/sha512_avx.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

class Sha512PairLane {
 public:
  static constexpr std::size_t kBlockBytes = 128;
  static constexpr int kRounds = 80;
  static constexpr std::size_t kScheduleColumns = 8;
  // A block is two pieces: forty rounds each.
  static constexpr int kStepsPerPiece = kRounds / 2;

  // W[t] + K[t] of every round t, block b of a batch of blocks in column b.
  // Apart from the lane, so that handing it to the schedule function leaves
  // the lane's words free to stay in registers.
  using Schedules = std::uint64_t[kRounds][kScheduleColumns];

  // blocks and count are the whole run that the pieces will come from.
  Sha512PairLane(std::uint64_t (&first)[8], std::uint64_t (&second)[8], const std::uint8_t* blocks,
                 std::size_t count, Schedules& schedules)
      : first_(first), second_(second), end_(blocks + count * kBlockBytes), schedules_(schedules) {
    stitch::Unrolled<8>([&](auto i) {
      s_[i] = _mm_set_epi64x(static_cast<long long>(second[i]), static_cast<long long>(first[i]));
    });
  }

  ~Sha512PairLane() {
    stitch::Unrolled<8>([&](auto i) {
      first_[i] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(s_[i]));
      second_[i] = static_cast<std::uint64_t>(_mm_extract_epi64(s_[i], 1));
    });
  }

  Sha512PairLane(const Sha512PairLane&) = delete;
  Sha512PairLane& operator=(const Sha512PairLane&) = delete;

  [[gnu::always_inline]] void Begin(const std::uint8_t* piece) {
    if (secondHalf_) {
      constantsPlusWords_ = &schedules_[kStepsPerPiece][column_];
      return;
    }
    if (column_ == scheduled_) {
      scheduled_ = std::min(kScheduleColumns, static_cast<std::size_t>(end_ - piece) / kBlockBytes);
      Sha512ScheduleAvx512(piece, scheduled_, schedules_);
      column_ = 0;
    }
    constantsPlusWords_ = &schedules_[0][column_];
    stitch::Unrolled<8>([&](auto i) { blockStart_[i] = s_[i]; });
  }

  // Round R of the block's first or second forty. The word in role i (a = 0)
  // is s_[(i - R) mod 8]; forty is a multiple of eight, so both halves see
  // the same roles.
  template <int R>
  [[gnu::always_inline]] void Step() {
    const __m128i a = s_[(0 - R) & 7];
    const __m128i b = s_[(1 - R) & 7];
    const __m128i c = s_[(2 - R) & 7];
    __m128i& d = s_[(3 - R) & 7];
    const __m128i e = s_[(4 - R) & 7];
    const __m128i f = s_[(5 - R) & 7];
    const __m128i g = s_[(6 - R) & 7];
    __m128i& h = s_[(7 - R) & 7];
    const auto constantPlusWord =
        static_cast<long long>(constantsPlusWords_[std::size_t{R} * kScheduleColumns]);
    const __m128i hk = Settle(_mm_add_epi64(h, _mm_set1_epi64x(constantPlusWord)));
    const __m128i dhk = Settle(_mm_add_epi64(d, hk));
    const __m128i choose = _mm_ternarylogic_epi64(e, f, g, kChoose);
    const __m128i sigma1 = Xor3(_mm_ror_epi64(e, 14), _mm_ror_epi64(e, 18), _mm_ror_epi64(e, 41));
    const __m128i sigma0 = Xor3(_mm_ror_epi64(a, 28), _mm_ror_epi64(a, 34), _mm_ror_epi64(a, 39));
    const __m128i majority = _mm_ternarylogic_epi64(a, b, c, kMajority);
    // Each new word takes the terms that wait on the word before last, so
    // that a round costs the new e three operations (Choose, then Sigma1)
    // and the new a three more than its own a (Majority, then Sigma0).
    d = _mm_add_epi64(Settle(_mm_add_epi64(dhk, choose)), sigma1);
    const __m128i t1 = _mm_add_epi64(Settle(_mm_add_epi64(hk, choose)), sigma1);
    h = _mm_add_epi64(Settle(_mm_add_epi64(t1, majority)), sigma0);
  }

  [[gnu::always_inline]] void End() {
    if (secondHalf_) {
      stitch::Unrolled<8>([&](auto i) { s_[i] = _mm_add_epi64(s_[i], blockStart_[i]); });
      ++column_;
    }
    secondHalf_ = !secondHalf_;
  }

 private:
  // Truth tables for vpternlogq over (x, y, z).
  static constexpr int kXorOfThree = 0x96;
  static constexpr int kChoose = 0xCA;
  static constexpr int kMajority = 0xE8;

  static __m128i Xor3(__m128i x, __m128i y, __m128i z) {
    return _mm_ternarylogic_epi64(x, y, z, kXorOfThree);
  }

  // Compilers regroup sums by their own rules, which would put the terms
  // that arrive last first. Passing a partial sum through here makes it a
  // value of its own, so that the grouping written stands.
  static __m128i Settle(__m128i x) {
    asm("" : "+v"(x));
    return x;
  }

  std::uint64_t (&first_)[8];
  std::uint64_t (&second_)[8];
  const std::uint8_t* end_;
  Schedules& schedules_;
  __m128i s_[8];
  __m128i blockStart_[8];
  bool secondHalf_ = false;
  std::size_t column_ = 0;
  std::size_t scheduled_ = 0;
  const std::uint64_t* constantsPlusWords_ = nullptr;
};

}  // namespace
