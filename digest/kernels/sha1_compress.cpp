#include "digest/kernels/sha1_compress.h"

#include <bit>

#include "digest/kernels/block_words.h"
#include "digest/kernels/boolean_functions.h"

namespace {

using boolean::Choose;
using boolean::Majority;
using boolean::Parity;

// One step: e takes the new value of a, and b rotates into the new c. The
// caller rotates the roles of a..e by passing the words in shifted order.
template <std::uint32_t (*Logic)(std::uint32_t, std::uint32_t, std::uint32_t), std::uint32_t K>
void Step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d, std::uint32_t& e,
          std::uint32_t w) {
  e += std::rotl(a, 5) + Logic(b, c, d) + K + w;
  b = std::rotl(b, 30);
}

// The four groups of twenty steps, named after their first step.
constexpr auto& Step0 = Step<Choose<std::uint32_t>, 0x5A827999u>;
constexpr auto& Step20 = Step<Parity<std::uint32_t>, 0x6ED9EBA1u>;
constexpr auto& Step40 = Step<Majority<std::uint32_t>, 0x8F1BBCDCu>;
constexpr auto& Step60 = Step<Parity<std::uint32_t>, 0xCA62C1D6u>;

// Schedule word t (16 to 79), written over word t - 16 in the circular window.
std::uint32_t Next(std::uint32_t (&w)[16], int t) {
  std::uint32_t& slot = w[t & 15];
  slot = std::rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ slot, 1);
  return slot;
}

}  // namespace

void Sha1CompressWords(std::uint32_t (&hash)[5], std::uint32_t (&w)[16]) {
  std::uint32_t a = hash[0];
  std::uint32_t b = hash[1];
  std::uint32_t c = hash[2];
  std::uint32_t d = hash[3];
  std::uint32_t e = hash[4];

  Step0(a, b, c, d, e, w[0]);
  Step0(e, a, b, c, d, w[1]);
  Step0(d, e, a, b, c, w[2]);
  Step0(c, d, e, a, b, w[3]);
  Step0(b, c, d, e, a, w[4]);
  Step0(a, b, c, d, e, w[5]);
  Step0(e, a, b, c, d, w[6]);
  Step0(d, e, a, b, c, w[7]);
  Step0(c, d, e, a, b, w[8]);
  Step0(b, c, d, e, a, w[9]);
  Step0(a, b, c, d, e, w[10]);
  Step0(e, a, b, c, d, w[11]);
  Step0(d, e, a, b, c, w[12]);
  Step0(c, d, e, a, b, w[13]);
  Step0(b, c, d, e, a, w[14]);
  Step0(a, b, c, d, e, w[15]);
  Step0(e, a, b, c, d, Next(w, 16));
  Step0(d, e, a, b, c, Next(w, 17));
  Step0(c, d, e, a, b, Next(w, 18));
  Step0(b, c, d, e, a, Next(w, 19));

  Step20(a, b, c, d, e, Next(w, 20));
  Step20(e, a, b, c, d, Next(w, 21));
  Step20(d, e, a, b, c, Next(w, 22));
  Step20(c, d, e, a, b, Next(w, 23));
  Step20(b, c, d, e, a, Next(w, 24));
  Step20(a, b, c, d, e, Next(w, 25));
  Step20(e, a, b, c, d, Next(w, 26));
  Step20(d, e, a, b, c, Next(w, 27));
  Step20(c, d, e, a, b, Next(w, 28));
  Step20(b, c, d, e, a, Next(w, 29));
  Step20(a, b, c, d, e, Next(w, 30));
  Step20(e, a, b, c, d, Next(w, 31));
  Step20(d, e, a, b, c, Next(w, 32));
  Step20(c, d, e, a, b, Next(w, 33));
  Step20(b, c, d, e, a, Next(w, 34));
  Step20(a, b, c, d, e, Next(w, 35));
  Step20(e, a, b, c, d, Next(w, 36));
  Step20(d, e, a, b, c, Next(w, 37));
  Step20(c, d, e, a, b, Next(w, 38));
  Step20(b, c, d, e, a, Next(w, 39));

  Step40(a, b, c, d, e, Next(w, 40));
  Step40(e, a, b, c, d, Next(w, 41));
  Step40(d, e, a, b, c, Next(w, 42));
  Step40(c, d, e, a, b, Next(w, 43));
  Step40(b, c, d, e, a, Next(w, 44));
  Step40(a, b, c, d, e, Next(w, 45));
  Step40(e, a, b, c, d, Next(w, 46));
  Step40(d, e, a, b, c, Next(w, 47));
  Step40(c, d, e, a, b, Next(w, 48));
  Step40(b, c, d, e, a, Next(w, 49));
  Step40(a, b, c, d, e, Next(w, 50));
  Step40(e, a, b, c, d, Next(w, 51));
  Step40(d, e, a, b, c, Next(w, 52));
  Step40(c, d, e, a, b, Next(w, 53));
  Step40(b, c, d, e, a, Next(w, 54));
  Step40(a, b, c, d, e, Next(w, 55));
  Step40(e, a, b, c, d, Next(w, 56));
  Step40(d, e, a, b, c, Next(w, 57));
  Step40(c, d, e, a, b, Next(w, 58));
  Step40(b, c, d, e, a, Next(w, 59));

  Step60(a, b, c, d, e, Next(w, 60));
  Step60(e, a, b, c, d, Next(w, 61));
  Step60(d, e, a, b, c, Next(w, 62));
  Step60(c, d, e, a, b, Next(w, 63));
  Step60(b, c, d, e, a, Next(w, 64));
  Step60(a, b, c, d, e, Next(w, 65));
  Step60(e, a, b, c, d, Next(w, 66));
  Step60(d, e, a, b, c, Next(w, 67));
  Step60(c, d, e, a, b, Next(w, 68));
  Step60(b, c, d, e, a, Next(w, 69));
  Step60(a, b, c, d, e, Next(w, 70));
  Step60(e, a, b, c, d, Next(w, 71));
  Step60(d, e, a, b, c, Next(w, 72));
  Step60(c, d, e, a, b, Next(w, 73));
  Step60(b, c, d, e, a, Next(w, 74));
  Step60(a, b, c, d, e, Next(w, 75));
  Step60(e, a, b, c, d, Next(w, 76));
  Step60(d, e, a, b, c, Next(w, 77));
  Step60(c, d, e, a, b, Next(w, 78));
  Step60(b, c, d, e, a, Next(w, 79));

  hash[0] += a;
  hash[1] += b;
  hash[2] += c;
  hash[3] += d;
  hash[4] += e;
}

void Sha1BlocksPortable(std::uint32_t (&hash)[5], std::uint32_t (&window)[16],
                        const std::uint8_t* blocks, std::size_t count) {
  block_words::CompressThroughWindow(hash, window, blocks, count, Sha1CompressWords);
}
