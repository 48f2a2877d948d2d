#include "digest/kernels/x86/sm3_avx512.h"

#include <algorithm>
#include <array>

#include "digest/kernels/sm3_rounds.h"
#include "digest/kernels/x86/vector_intrinsics.h"

namespace {

constexpr int kLanes = 16;
constexpr std::size_t kBlockBytes = 64;

// The expanded words of up to sixteen blocks: W_j of block b at w[j][b].
struct Expanded {
  alignas(64) std::uint32_t w[sm3::kExpandedWords][kLanes];
  alignas(64) std::uint32_t wPrime[sm3::kRounds][kLanes];
};

// Step s of the transpose of a 16 x 16 matrix of words, one row in each
// register: it swaps bit s of the row and column numbers. Of rows r and
// r | 1 << s (bit s of r clear), the first becomes permutex2var(row r,
// kTranspose[s][0], row r | 1 << s), the second the same with [s][1].
constexpr auto kTranspose = [] {
  std::array<std::array<std::array<int, kLanes>, 2>, 4> indices{};
  for (int s = 0; s < 4; ++s) {
    const int bit = 1 << s;
    for (int c = 0; c < kLanes; ++c) {
      const bool high = (c & bit) != 0;
      indices[s][0][c] = high ? kLanes + (c ^ bit) : c;
      indices[s][1][c] = high ? kLanes + c : (c ^ bit);
    }
  }
  return indices;
}();

__m512i Indices(const std::array<int, kLanes>& lanes) { return _mm512_loadu_si512(lanes.data()); }

template <int N>
__m512i Rotl(__m512i x) {
  return _mm512_rol_epi32(x, N);
}

__m512i Xor3(__m512i a, __m512i b, __m512i c) { return _mm512_ternarylogic_epi32(a, b, c, 0x96); }

// W_j of blocks in lanes: the first count blocks' words, big-endian, and
// zeros in the lanes past them.
void Expand(const std::uint8_t* blocks, std::size_t count, Expanded& out) {
  const __m512i byteSwap = _mm512_set4_epi32(0x0C0D0E0F, 0x08090A0B, 0x04050607, 0x00010203);
  __m512i w[sm3::kExpandedWords];
  for (std::size_t b = 0; b < kLanes; ++b) {
    w[b] = b < count ? _mm512_shuffle_epi8(_mm512_loadu_si512(blocks + kBlockBytes * b), byteSwap)
                     : _mm512_setzero_si512();
  }
  for (int s = 0; s < 4; ++s) {
    const int bit = 1 << s;
    const __m512i low = Indices(kTranspose[s][0]);
    const __m512i high = Indices(kTranspose[s][1]);
    for (int r = 0; r < kLanes; ++r) {
      if ((r & bit) != 0) continue;
      const __m512i first = w[r];
      w[r] = _mm512_permutex2var_epi32(first, low, w[r | bit]);
      w[r | bit] = _mm512_permutex2var_epi32(first, high, w[r | bit]);
    }
  }
  sm3::Unrolled(std::make_index_sequence<sm3::kExpandedWords - 16>{}, [&](auto i) {
    constexpr int j = i + 16;
    const __m512i x = Xor3(w[j - 16], w[j - 9], Rotl<15>(w[j - 3]));
    w[j] = Xor3(Xor3(x, Rotl<15>(x), Rotl<23>(x)), Rotl<7>(w[j - 13]), w[j - 6]);
  });
  for (int j = 0; j < sm3::kExpandedWords; ++j) _mm512_store_si512(out.w[j], w[j]);
  for (int j = 0; j < sm3::kRounds; ++j)
    _mm512_store_si512(out.wPrime[j], _mm512_xor_si512(w[j], w[j + 4]));
}

// The words of block b for the rounds.
struct LaneSchedule {
  const Expanded& expanded;
  std::size_t b;

  struct Pair {
    std::uint32_t w, wPrime;
  };
  template <int J>
  Pair Words(std::integral_constant<int, J> /*round*/) const {
    return {expanded.w[J][b], expanded.wPrime[J][b]};
  }
};

}  // namespace

[[gnu::flatten]] void Sm3BlocksAvx512(std::uint32_t (&hash)[8], const std::uint8_t* blocks,
                                      std::size_t count) {
  Expanded expanded;
  while (count != 0) {
    const std::size_t taken = std::min<std::size_t>(count, kLanes);
    Expand(blocks, taken, expanded);
    for (std::size_t b = 0; b < taken; ++b) {
      LaneSchedule schedule{expanded, b};
      sm3::Compress(hash, schedule);
    }
    blocks += kBlockBytes * taken;
    count -= taken;
  }
}
