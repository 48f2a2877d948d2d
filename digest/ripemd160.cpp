#include "digest/ripemd160.h"

#include <bit>
#include <cstring>

#include "digest/boolean_functions.h"
#include "digest/byte_order.h"

const std::uint8_t Ripemd160Padding[64] = {0x80};

namespace {

// The five functions of the rounds, f1 to f5 of the designers.
constexpr auto& F1 = boolean::Parity<std::uint32_t>;
constexpr auto& F2 = boolean::Choose<std::uint32_t>;
// (x | ~y) ^ z
inline std::uint32_t F3(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return boolean::XorOrNot(z, x, y);
}
constexpr auto& F4 = boolean::ChooseByZ<std::uint32_t>;
constexpr auto& F5 = boolean::XorOrNot<std::uint32_t>;

using BooleanFunction = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

// One step of either line. The caller rotates the roles of the five words
// from step to step instead of moving them.
template <BooleanFunction F>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t& c, std::uint32_t d,
                 std::uint32_t e, std::uint32_t x, std::uint32_t k, int s) {
  a = std::rotl(a + F(b, c, d) + x + k, s) + e;
  c = std::rotl(c, 10);
}

}  // namespace

void Ripemd160Compress(std::uint32_t hash[5], const std::uint8_t* block) {
  std::uint32_t x[16];
  for (std::size_t i = 0; i < 16; ++i) x[i] = byte_order::LoadLittle32(block + 4 * i);

  std::uint32_t al = hash[0], bl = hash[1], cl = hash[2], dl = hash[3], el = hash[4];
  std::uint32_t ar = al, br = bl, cr = cl, dr = dl, er = el;

  // Round 1: F1 on the left line, F5 on the right; the two lines interleave
  // so that the processor works on both at once.
  Step<F1>(al, bl, cl, dl, el, x[0], 0x00000000u, 11);
  Step<F5>(ar, br, cr, dr, er, x[5], 0x50A28BE6u, 8);
  Step<F1>(el, al, bl, cl, dl, x[1], 0x00000000u, 14);
  Step<F5>(er, ar, br, cr, dr, x[14], 0x50A28BE6u, 9);
  Step<F1>(dl, el, al, bl, cl, x[2], 0x00000000u, 15);
  Step<F5>(dr, er, ar, br, cr, x[7], 0x50A28BE6u, 9);
  Step<F1>(cl, dl, el, al, bl, x[3], 0x00000000u, 12);
  Step<F5>(cr, dr, er, ar, br, x[0], 0x50A28BE6u, 11);
  Step<F1>(bl, cl, dl, el, al, x[4], 0x00000000u, 5);
  Step<F5>(br, cr, dr, er, ar, x[9], 0x50A28BE6u, 13);
  Step<F1>(al, bl, cl, dl, el, x[5], 0x00000000u, 8);
  Step<F5>(ar, br, cr, dr, er, x[2], 0x50A28BE6u, 15);
  Step<F1>(el, al, bl, cl, dl, x[6], 0x00000000u, 7);
  Step<F5>(er, ar, br, cr, dr, x[11], 0x50A28BE6u, 15);
  Step<F1>(dl, el, al, bl, cl, x[7], 0x00000000u, 9);
  Step<F5>(dr, er, ar, br, cr, x[4], 0x50A28BE6u, 5);
  Step<F1>(cl, dl, el, al, bl, x[8], 0x00000000u, 11);
  Step<F5>(cr, dr, er, ar, br, x[13], 0x50A28BE6u, 7);
  Step<F1>(bl, cl, dl, el, al, x[9], 0x00000000u, 13);
  Step<F5>(br, cr, dr, er, ar, x[6], 0x50A28BE6u, 7);
  Step<F1>(al, bl, cl, dl, el, x[10], 0x00000000u, 14);
  Step<F5>(ar, br, cr, dr, er, x[15], 0x50A28BE6u, 8);
  Step<F1>(el, al, bl, cl, dl, x[11], 0x00000000u, 15);
  Step<F5>(er, ar, br, cr, dr, x[8], 0x50A28BE6u, 11);
  Step<F1>(dl, el, al, bl, cl, x[12], 0x00000000u, 6);
  Step<F5>(dr, er, ar, br, cr, x[1], 0x50A28BE6u, 14);
  Step<F1>(cl, dl, el, al, bl, x[13], 0x00000000u, 7);
  Step<F5>(cr, dr, er, ar, br, x[10], 0x50A28BE6u, 14);
  Step<F1>(bl, cl, dl, el, al, x[14], 0x00000000u, 9);
  Step<F5>(br, cr, dr, er, ar, x[3], 0x50A28BE6u, 12);
  Step<F1>(al, bl, cl, dl, el, x[15], 0x00000000u, 8);
  Step<F5>(ar, br, cr, dr, er, x[12], 0x50A28BE6u, 6);

  // Round 2: F2 on the left line, F4 on the right; the two lines interleave
  Step<F2>(el, al, bl, cl, dl, x[7], 0x5A827999u, 7);
  Step<F4>(er, ar, br, cr, dr, x[6], 0x5C4DD124u, 9);
  Step<F2>(dl, el, al, bl, cl, x[4], 0x5A827999u, 6);
  Step<F4>(dr, er, ar, br, cr, x[11], 0x5C4DD124u, 13);
  Step<F2>(cl, dl, el, al, bl, x[13], 0x5A827999u, 8);
  Step<F4>(cr, dr, er, ar, br, x[3], 0x5C4DD124u, 15);
  Step<F2>(bl, cl, dl, el, al, x[1], 0x5A827999u, 13);
  Step<F4>(br, cr, dr, er, ar, x[7], 0x5C4DD124u, 7);
  Step<F2>(al, bl, cl, dl, el, x[10], 0x5A827999u, 11);
  Step<F4>(ar, br, cr, dr, er, x[0], 0x5C4DD124u, 12);
  Step<F2>(el, al, bl, cl, dl, x[6], 0x5A827999u, 9);
  Step<F4>(er, ar, br, cr, dr, x[13], 0x5C4DD124u, 8);
  Step<F2>(dl, el, al, bl, cl, x[15], 0x5A827999u, 7);
  Step<F4>(dr, er, ar, br, cr, x[5], 0x5C4DD124u, 9);
  Step<F2>(cl, dl, el, al, bl, x[3], 0x5A827999u, 15);
  Step<F4>(cr, dr, er, ar, br, x[10], 0x5C4DD124u, 11);
  Step<F2>(bl, cl, dl, el, al, x[12], 0x5A827999u, 7);
  Step<F4>(br, cr, dr, er, ar, x[14], 0x5C4DD124u, 7);
  Step<F2>(al, bl, cl, dl, el, x[0], 0x5A827999u, 12);
  Step<F4>(ar, br, cr, dr, er, x[15], 0x5C4DD124u, 7);
  Step<F2>(el, al, bl, cl, dl, x[9], 0x5A827999u, 15);
  Step<F4>(er, ar, br, cr, dr, x[8], 0x5C4DD124u, 12);
  Step<F2>(dl, el, al, bl, cl, x[5], 0x5A827999u, 9);
  Step<F4>(dr, er, ar, br, cr, x[12], 0x5C4DD124u, 7);
  Step<F2>(cl, dl, el, al, bl, x[2], 0x5A827999u, 11);
  Step<F4>(cr, dr, er, ar, br, x[4], 0x5C4DD124u, 6);
  Step<F2>(bl, cl, dl, el, al, x[14], 0x5A827999u, 7);
  Step<F4>(br, cr, dr, er, ar, x[9], 0x5C4DD124u, 15);
  Step<F2>(al, bl, cl, dl, el, x[11], 0x5A827999u, 13);
  Step<F4>(ar, br, cr, dr, er, x[1], 0x5C4DD124u, 13);
  Step<F2>(el, al, bl, cl, dl, x[8], 0x5A827999u, 12);
  Step<F4>(er, ar, br, cr, dr, x[2], 0x5C4DD124u, 11);

  // Round 3: F3 on the left line, F3 on the right; the two lines interleave
  Step<F3>(dl, el, al, bl, cl, x[3], 0x6ED9EBA1u, 11);
  Step<F3>(dr, er, ar, br, cr, x[15], 0x6D703EF3u, 9);
  Step<F3>(cl, dl, el, al, bl, x[10], 0x6ED9EBA1u, 13);
  Step<F3>(cr, dr, er, ar, br, x[5], 0x6D703EF3u, 7);
  Step<F3>(bl, cl, dl, el, al, x[14], 0x6ED9EBA1u, 6);
  Step<F3>(br, cr, dr, er, ar, x[1], 0x6D703EF3u, 15);
  Step<F3>(al, bl, cl, dl, el, x[4], 0x6ED9EBA1u, 7);
  Step<F3>(ar, br, cr, dr, er, x[3], 0x6D703EF3u, 11);
  Step<F3>(el, al, bl, cl, dl, x[9], 0x6ED9EBA1u, 14);
  Step<F3>(er, ar, br, cr, dr, x[7], 0x6D703EF3u, 8);
  Step<F3>(dl, el, al, bl, cl, x[15], 0x6ED9EBA1u, 9);
  Step<F3>(dr, er, ar, br, cr, x[14], 0x6D703EF3u, 6);
  Step<F3>(cl, dl, el, al, bl, x[8], 0x6ED9EBA1u, 13);
  Step<F3>(cr, dr, er, ar, br, x[6], 0x6D703EF3u, 6);
  Step<F3>(bl, cl, dl, el, al, x[1], 0x6ED9EBA1u, 15);
  Step<F3>(br, cr, dr, er, ar, x[9], 0x6D703EF3u, 14);
  Step<F3>(al, bl, cl, dl, el, x[2], 0x6ED9EBA1u, 14);
  Step<F3>(ar, br, cr, dr, er, x[11], 0x6D703EF3u, 12);
  Step<F3>(el, al, bl, cl, dl, x[7], 0x6ED9EBA1u, 8);
  Step<F3>(er, ar, br, cr, dr, x[8], 0x6D703EF3u, 13);
  Step<F3>(dl, el, al, bl, cl, x[0], 0x6ED9EBA1u, 13);
  Step<F3>(dr, er, ar, br, cr, x[12], 0x6D703EF3u, 5);
  Step<F3>(cl, dl, el, al, bl, x[6], 0x6ED9EBA1u, 6);
  Step<F3>(cr, dr, er, ar, br, x[2], 0x6D703EF3u, 14);
  Step<F3>(bl, cl, dl, el, al, x[13], 0x6ED9EBA1u, 5);
  Step<F3>(br, cr, dr, er, ar, x[10], 0x6D703EF3u, 13);
  Step<F3>(al, bl, cl, dl, el, x[11], 0x6ED9EBA1u, 12);
  Step<F3>(ar, br, cr, dr, er, x[0], 0x6D703EF3u, 13);
  Step<F3>(el, al, bl, cl, dl, x[5], 0x6ED9EBA1u, 7);
  Step<F3>(er, ar, br, cr, dr, x[4], 0x6D703EF3u, 7);
  Step<F3>(dl, el, al, bl, cl, x[12], 0x6ED9EBA1u, 5);
  Step<F3>(dr, er, ar, br, cr, x[13], 0x6D703EF3u, 5);

  // Round 4: F4 on the left line, F2 on the right; the two lines interleave
  Step<F4>(cl, dl, el, al, bl, x[1], 0x8F1BBCDCu, 11);
  Step<F2>(cr, dr, er, ar, br, x[8], 0x7A6D76E9u, 15);
  Step<F4>(bl, cl, dl, el, al, x[9], 0x8F1BBCDCu, 12);
  Step<F2>(br, cr, dr, er, ar, x[6], 0x7A6D76E9u, 5);
  Step<F4>(al, bl, cl, dl, el, x[11], 0x8F1BBCDCu, 14);
  Step<F2>(ar, br, cr, dr, er, x[4], 0x7A6D76E9u, 8);
  Step<F4>(el, al, bl, cl, dl, x[10], 0x8F1BBCDCu, 15);
  Step<F2>(er, ar, br, cr, dr, x[1], 0x7A6D76E9u, 11);
  Step<F4>(dl, el, al, bl, cl, x[0], 0x8F1BBCDCu, 14);
  Step<F2>(dr, er, ar, br, cr, x[3], 0x7A6D76E9u, 14);
  Step<F4>(cl, dl, el, al, bl, x[8], 0x8F1BBCDCu, 15);
  Step<F2>(cr, dr, er, ar, br, x[11], 0x7A6D76E9u, 14);
  Step<F4>(bl, cl, dl, el, al, x[12], 0x8F1BBCDCu, 9);
  Step<F2>(br, cr, dr, er, ar, x[15], 0x7A6D76E9u, 6);
  Step<F4>(al, bl, cl, dl, el, x[4], 0x8F1BBCDCu, 8);
  Step<F2>(ar, br, cr, dr, er, x[0], 0x7A6D76E9u, 14);
  Step<F4>(el, al, bl, cl, dl, x[13], 0x8F1BBCDCu, 9);
  Step<F2>(er, ar, br, cr, dr, x[5], 0x7A6D76E9u, 6);
  Step<F4>(dl, el, al, bl, cl, x[3], 0x8F1BBCDCu, 14);
  Step<F2>(dr, er, ar, br, cr, x[12], 0x7A6D76E9u, 9);
  Step<F4>(cl, dl, el, al, bl, x[7], 0x8F1BBCDCu, 5);
  Step<F2>(cr, dr, er, ar, br, x[2], 0x7A6D76E9u, 12);
  Step<F4>(bl, cl, dl, el, al, x[15], 0x8F1BBCDCu, 6);
  Step<F2>(br, cr, dr, er, ar, x[13], 0x7A6D76E9u, 9);
  Step<F4>(al, bl, cl, dl, el, x[14], 0x8F1BBCDCu, 8);
  Step<F2>(ar, br, cr, dr, er, x[9], 0x7A6D76E9u, 12);
  Step<F4>(el, al, bl, cl, dl, x[5], 0x8F1BBCDCu, 6);
  Step<F2>(er, ar, br, cr, dr, x[7], 0x7A6D76E9u, 5);
  Step<F4>(dl, el, al, bl, cl, x[6], 0x8F1BBCDCu, 5);
  Step<F2>(dr, er, ar, br, cr, x[10], 0x7A6D76E9u, 15);
  Step<F4>(cl, dl, el, al, bl, x[2], 0x8F1BBCDCu, 12);
  Step<F2>(cr, dr, er, ar, br, x[14], 0x7A6D76E9u, 8);

  // Round 5: F5 on the left line, F1 on the right; the two lines interleave
  Step<F5>(bl, cl, dl, el, al, x[4], 0xA953FD4Eu, 9);
  Step<F1>(br, cr, dr, er, ar, x[12], 0x00000000u, 8);
  Step<F5>(al, bl, cl, dl, el, x[0], 0xA953FD4Eu, 15);
  Step<F1>(ar, br, cr, dr, er, x[15], 0x00000000u, 5);
  Step<F5>(el, al, bl, cl, dl, x[5], 0xA953FD4Eu, 5);
  Step<F1>(er, ar, br, cr, dr, x[10], 0x00000000u, 12);
  Step<F5>(dl, el, al, bl, cl, x[9], 0xA953FD4Eu, 11);
  Step<F1>(dr, er, ar, br, cr, x[4], 0x00000000u, 9);
  Step<F5>(cl, dl, el, al, bl, x[7], 0xA953FD4Eu, 6);
  Step<F1>(cr, dr, er, ar, br, x[1], 0x00000000u, 12);
  Step<F5>(bl, cl, dl, el, al, x[12], 0xA953FD4Eu, 8);
  Step<F1>(br, cr, dr, er, ar, x[5], 0x00000000u, 5);
  Step<F5>(al, bl, cl, dl, el, x[2], 0xA953FD4Eu, 13);
  Step<F1>(ar, br, cr, dr, er, x[8], 0x00000000u, 14);
  Step<F5>(el, al, bl, cl, dl, x[10], 0xA953FD4Eu, 12);
  Step<F1>(er, ar, br, cr, dr, x[7], 0x00000000u, 6);
  Step<F5>(dl, el, al, bl, cl, x[14], 0xA953FD4Eu, 5);
  Step<F1>(dr, er, ar, br, cr, x[6], 0x00000000u, 8);
  Step<F5>(cl, dl, el, al, bl, x[1], 0xA953FD4Eu, 12);
  Step<F1>(cr, dr, er, ar, br, x[2], 0x00000000u, 13);
  Step<F5>(bl, cl, dl, el, al, x[3], 0xA953FD4Eu, 13);
  Step<F1>(br, cr, dr, er, ar, x[13], 0x00000000u, 6);
  Step<F5>(al, bl, cl, dl, el, x[8], 0xA953FD4Eu, 14);
  Step<F1>(ar, br, cr, dr, er, x[14], 0x00000000u, 5);
  Step<F5>(el, al, bl, cl, dl, x[11], 0xA953FD4Eu, 11);
  Step<F1>(er, ar, br, cr, dr, x[0], 0x00000000u, 15);
  Step<F5>(dl, el, al, bl, cl, x[6], 0xA953FD4Eu, 8);
  Step<F1>(dr, er, ar, br, cr, x[3], 0x00000000u, 13);
  Step<F5>(cl, dl, el, al, bl, x[15], 0xA953FD4Eu, 5);
  Step<F1>(cr, dr, er, ar, br, x[9], 0x00000000u, 11);
  Step<F5>(bl, cl, dl, el, al, x[13], 0xA953FD4Eu, 6);
  Step<F1>(br, cr, dr, er, ar, x[11], 0x00000000u, 11);

  const std::uint32_t combined = hash[1] + cl + dr;
  hash[1] = hash[2] + dl + er;
  hash[2] = hash[3] + el + ar;
  hash[3] = hash[4] + al + br;
  hash[4] = hash[0] + bl + cr;
  hash[0] = combined;
}

void Ripemd160Start(Ripemd160Context& ctx) {
  ctx.Hash[0] = 0x67452301u;
  ctx.Hash[1] = 0xEFCDAB89u;
  ctx.Hash[2] = 0x98BADCFEu;
  ctx.Hash[3] = 0x10325476u;
  ctx.Hash[4] = 0xC3D2E1F0u;
  ctx.BitCount = 0;
}

void Ripemd160Add(Ripemd160Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t index = static_cast<std::uint32_t>(ctx.BitCount >> 3) & 63u;
  const std::uint32_t space = 64 - index;
  ctx.BitCount += static_cast<std::uint64_t>(length) * 8;

  if (length >= space) {
    if (index != 0) {
      std::memcpy(ctx.Buffer + index, bytes, space);
      Ripemd160Compress(ctx.Hash, ctx.Buffer);
      bytes += space;
      length -= space;
      index = 0;
    }
    for (; length >= 64; bytes += 64, length -= 64) Ripemd160Compress(ctx.Hash, bytes);
  }
  if (length != 0) std::memcpy(ctx.Buffer + index, bytes, length);
}

void Ripemd160Finish(std::uint8_t* out, Ripemd160Context& ctx) {
  // The length field is taken before the padding advances the count.
  std::uint8_t lengthField[8];
  for (int byte = 0; byte < 8; ++byte) {
    lengthField[byte] = static_cast<std::uint8_t>(ctx.BitCount >> (8 * byte));
  }

  const std::uint32_t index = static_cast<std::uint32_t>(ctx.BitCount >> 3) & 63u;
  Ripemd160Add(ctx, Ripemd160Padding, index < 56 ? 56 - index : 120 - index);
  Ripemd160Add(ctx, lengthField, sizeof lengthField);
  if (out == nullptr) return;

  byte_order::StoreLittle32(out, ctx.Hash, 5);
  std::memset(&ctx, 0, sizeof ctx);
}
