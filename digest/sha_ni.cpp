// The round instructions keep the working state in vector lanes: SHA-1 as
// A..D in one register and E beside it, SHA-256 as the halves {A,B,E,F} and
// {C,D,G,H}. Each block's state is added back into the chaining value, which
// is moved into and out of that lane order once per call, not per block.

#include "digest/sha_ni.h"

#include <utility>

#include "digest/sha256_constants.h"
#include "digest/vector_intrinsics.h"

#define SHA_NI __attribute__((target("sha,sse4.1")))

namespace {

constexpr std::size_t kBlockBytes = 64;

SHA_NI __m128i LoadBytes(const void* bytes) {
  return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

// ---- SHA-1 -----------------------------------------------------------------

// Four message words, the first in the top lane, where sha1rnds4 takes it.
SHA_NI __m128i LoadSha1Words(const std::uint8_t* bytes) {
  const __m128i reverseAllBytes = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
  return _mm_shuffle_epi8(LoadBytes(bytes), reverseAllBytes);
}

// Rounds 4g to 4g + 3. `words` is the schedule window, four words per
// register, of which words[g % 4] is replaced by the words of these rounds;
// abcdBefore is the state before the previous four rounds, whose A, rotated,
// is the E of these.
template <int Group>
SHA_NI inline void Sha1FourRounds(__m128i& abcd, __m128i& abcdBefore, __m128i (&words)[4],
                                  __m128i blockE) {
  __m128i& w = words[Group % 4];
  if constexpr (Group >= 4) {
    const __m128i mixed =
        _mm_xor_si128(_mm_sha1msg1_epu32(w, words[(Group + 1) % 4]), words[(Group + 2) % 4]);
    w = _mm_sha1msg2_epu32(mixed, words[(Group + 3) % 4]);
  }
  const __m128i wordsWithE =
      Group == 0 ? _mm_add_epi32(blockE, w) : _mm_sha1nexte_epu32(abcdBefore, w);
  abcdBefore = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, wordsWithE, Group / 5);
}

template <int... Group>
SHA_NI void Sha1Blocks(std::uint32_t (&hash)[5], const std::uint8_t* blocks, std::size_t count,
                       std::integer_sequence<int, Group...>) {
  __m128i abcd = _mm_shuffle_epi32(LoadBytes(hash), 0x1B);
  __m128i e = _mm_set_epi32(static_cast<int>(hash[4]), 0, 0, 0);
  for (; count != 0; --count, blocks += kBlockBytes) {
    const __m128i blockAbcd = abcd;
    __m128i words[4] = {LoadSha1Words(blocks), LoadSha1Words(blocks + 16),
                        LoadSha1Words(blocks + 32), LoadSha1Words(blocks + 48)};
    __m128i abcdBefore = abcd;
    (Sha1FourRounds<Group>(abcd, abcdBefore, words, e), ...);
    e = _mm_sha1nexte_epu32(abcdBefore, e);
    abcd = _mm_add_epi32(abcd, blockAbcd);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), _mm_shuffle_epi32(abcd, 0x1B));
  hash[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

// ---- SHA-256 ---------------------------------------------------------------

struct Sha256Lanes {
  __m128i abef;  // A in the top lane, F in the bottom one
  __m128i cdgh;
};

SHA_NI Sha256Lanes LoadSha256Lanes(const std::uint32_t* hash) {
  const __m128i badc = _mm_shuffle_epi32(LoadBytes(hash), 0xB1);
  const __m128i hgfe = _mm_shuffle_epi32(LoadBytes(hash + 4), 0x1B);
  return {_mm_alignr_epi8(badc, hgfe, 8), _mm_blend_epi16(hgfe, badc, 0xF0)};
}

SHA_NI void StoreSha256Lanes(const Sha256Lanes& lanes, std::uint32_t* hash) {
  const __m128i feba = _mm_shuffle_epi32(lanes.abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(lanes.cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Four message words in round order from the bottom lane up.
SHA_NI __m128i LoadSha256Words(const std::uint8_t* bytes) {
  const __m128i swapWordBytes = _mm_set_epi64x(0x0C0D0E0F08090A0B, 0x0405060700010203);
  return _mm_shuffle_epi8(LoadBytes(bytes), swapWordBytes);
}

// Replaces words[q % 4], the words of rounds 4q - 16 to 4q - 13, by those of
// rounds 4q to 4q + 3.
SHA_NI inline void NextSha256Words(__m128i (&words)[4], int q) {
  const __m128i& minus4 = words[(q + 3) % 4];
  const __m128i minus7 = _mm_alignr_epi8(minus4, words[(q + 2) % 4], 4);
  __m128i& w = words[q % 4];
  w = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w, words[(q + 1) % 4]), minus7),
                           minus4);
}

// sha256rnds2 does two rounds with the bottom two lanes of constantPlusWords
// and returns the new {A,B,E,F}; the old one is then the new {C,D,G,H}.
SHA_NI inline void Sha256FourRounds(Sha256Lanes& lanes, __m128i constantPlusWords) {
  const __m128i halfway = _mm_sha256rnds2_epu32(lanes.cdgh, lanes.abef, constantPlusWords);
  lanes.cdgh = halfway;
  lanes.abef =
      _mm_sha256rnds2_epu32(lanes.abef, halfway, _mm_shuffle_epi32(constantPlusWords, 0x0E));
}

// Advances every chaining value in `hashes` over the same blocks.
template <std::size_t N>
SHA_NI void Sha256Blocks(std::uint32_t* const (&hashes)[N], const std::uint8_t* blocks,
                         std::size_t count) {
  Sha256Lanes lanes[N];
  for (std::size_t i = 0; i < N; ++i) lanes[i] = LoadSha256Lanes(hashes[i]);
  for (; count != 0; --count, blocks += kBlockBytes) {
    Sha256Lanes blockLanes[N];
    for (std::size_t i = 0; i < N; ++i) blockLanes[i] = lanes[i];
    __m128i words[4] = {LoadSha256Words(blocks), LoadSha256Words(blocks + 16),
                        LoadSha256Words(blocks + 32), LoadSha256Words(blocks + 48)};
#pragma GCC unroll 16
    for (int q = 0; q < 16; ++q) {
      if (q >= 4) NextSha256Words(words, q);
      const __m128i constantPlusWords = _mm_add_epi32(
          words[q % 4], LoadBytes(kSha256RoundConstants + 4 * static_cast<std::size_t>(q)));
      for (auto& state : lanes) Sha256FourRounds(state, constantPlusWords);
    }
    for (std::size_t i = 0; i < N; ++i) {
      lanes[i].abef = _mm_add_epi32(lanes[i].abef, blockLanes[i].abef);
      lanes[i].cdgh = _mm_add_epi32(lanes[i].cdgh, blockLanes[i].cdgh);
    }
  }
  for (std::size_t i = 0; i < N; ++i) StoreSha256Lanes(lanes[i], hashes[i]);
}

}  // namespace

void Sha1CompressBlocksNi(std::uint32_t (&hash)[5], const std::uint8_t* blocks, std::size_t count) {
  Sha1Blocks(hash, blocks, count, std::make_integer_sequence<int, 20>{});
}

void Sha256CompressBlocksNi(std::uint32_t (&hash)[8], const std::uint8_t* blocks,
                            std::size_t count) {
  std::uint32_t* const hashes[] = {hash};
  Sha256Blocks(hashes, blocks, count);
}

void Sha256CompressBlocksPairNi(std::uint32_t (&first)[8], std::uint32_t (&second)[8],
                                const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t* const hashes[] = {first, second};
  Sha256Blocks(hashes, blocks, count);
}
