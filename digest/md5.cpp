#include "digest/md5.h"

#include <bit>
#include <cstring>

#include "digest/boolean_functions.h"
#include "digest/byte_order.h"

namespace {

// The four functions of the rounds: F, G, H and I of the RFC.
constexpr auto& F = boolean::Choose<std::uint32_t>;
constexpr auto& G = boolean::ChooseByZ<std::uint32_t>;
constexpr auto& H = boolean::Parity<std::uint32_t>;
// y ^ (x | ~z)
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return boolean::XorOrNot(y, x, z);
}

using BooleanFunction = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

// a = b + ((a + f(b, c, d) + x + t) <<< s). The caller rotates the roles of
// the four words from step to step instead of moving them.
template <BooleanFunction f>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t x, std::uint32_t t, int s) {
  a = b + std::rotl(a + x + t + f(b, c, d), s);
}

}  // namespace

void Md5Compress(std::uint32_t hash[4], const std::uint8_t* block) {
  std::uint32_t x[16];
  for (std::size_t i = 0; i < 16; ++i) x[i] = byte_order::LoadLittle32(block + 4 * i);

  std::uint32_t a = hash[0];
  std::uint32_t b = hash[1];
  std::uint32_t c = hash[2];
  std::uint32_t d = hash[3];

  Step<F>(a, b, c, d, x[0], 0xd76aa478u, 7);
  Step<F>(d, a, b, c, x[1], 0xe8c7b756u, 12);
  Step<F>(c, d, a, b, x[2], 0x242070dbu, 17);
  Step<F>(b, c, d, a, x[3], 0xc1bdceeeu, 22);
  Step<F>(a, b, c, d, x[4], 0xf57c0fafu, 7);
  Step<F>(d, a, b, c, x[5], 0x4787c62au, 12);
  Step<F>(c, d, a, b, x[6], 0xa8304613u, 17);
  Step<F>(b, c, d, a, x[7], 0xfd469501u, 22);
  Step<F>(a, b, c, d, x[8], 0x698098d8u, 7);
  Step<F>(d, a, b, c, x[9], 0x8b44f7afu, 12);
  Step<F>(c, d, a, b, x[10], 0xffff5bb1u, 17);
  Step<F>(b, c, d, a, x[11], 0x895cd7beu, 22);
  Step<F>(a, b, c, d, x[12], 0x6b901122u, 7);
  Step<F>(d, a, b, c, x[13], 0xfd987193u, 12);
  Step<F>(c, d, a, b, x[14], 0xa679438eu, 17);
  Step<F>(b, c, d, a, x[15], 0x49b40821u, 22);

  Step<G>(a, b, c, d, x[1], 0xf61e2562u, 5);
  Step<G>(d, a, b, c, x[6], 0xc040b340u, 9);
  Step<G>(c, d, a, b, x[11], 0x265e5a51u, 14);
  Step<G>(b, c, d, a, x[0], 0xe9b6c7aau, 20);
  Step<G>(a, b, c, d, x[5], 0xd62f105du, 5);
  Step<G>(d, a, b, c, x[10], 0x02441453u, 9);
  Step<G>(c, d, a, b, x[15], 0xd8a1e681u, 14);
  Step<G>(b, c, d, a, x[4], 0xe7d3fbc8u, 20);
  Step<G>(a, b, c, d, x[9], 0x21e1cde6u, 5);
  Step<G>(d, a, b, c, x[14], 0xc33707d6u, 9);
  Step<G>(c, d, a, b, x[3], 0xf4d50d87u, 14);
  Step<G>(b, c, d, a, x[8], 0x455a14edu, 20);
  Step<G>(a, b, c, d, x[13], 0xa9e3e905u, 5);
  Step<G>(d, a, b, c, x[2], 0xfcefa3f8u, 9);
  Step<G>(c, d, a, b, x[7], 0x676f02d9u, 14);
  Step<G>(b, c, d, a, x[12], 0x8d2a4c8au, 20);

  Step<H>(a, b, c, d, x[5], 0xfffa3942u, 4);
  Step<H>(d, a, b, c, x[8], 0x8771f681u, 11);
  Step<H>(c, d, a, b, x[11], 0x6d9d6122u, 16);
  Step<H>(b, c, d, a, x[14], 0xfde5380cu, 23);
  Step<H>(a, b, c, d, x[1], 0xa4beea44u, 4);
  Step<H>(d, a, b, c, x[4], 0x4bdecfa9u, 11);
  Step<H>(c, d, a, b, x[7], 0xf6bb4b60u, 16);
  Step<H>(b, c, d, a, x[10], 0xbebfbc70u, 23);
  Step<H>(a, b, c, d, x[13], 0x289b7ec6u, 4);
  Step<H>(d, a, b, c, x[0], 0xeaa127fau, 11);
  Step<H>(c, d, a, b, x[3], 0xd4ef3085u, 16);
  Step<H>(b, c, d, a, x[6], 0x04881d05u, 23);
  Step<H>(a, b, c, d, x[9], 0xd9d4d039u, 4);
  Step<H>(d, a, b, c, x[12], 0xe6db99e5u, 11);
  Step<H>(c, d, a, b, x[15], 0x1fa27cf8u, 16);
  Step<H>(b, c, d, a, x[2], 0xc4ac5665u, 23);

  Step<I>(a, b, c, d, x[0], 0xf4292244u, 6);
  Step<I>(d, a, b, c, x[7], 0x432aff97u, 10);
  Step<I>(c, d, a, b, x[14], 0xab9423a7u, 15);
  Step<I>(b, c, d, a, x[5], 0xfc93a039u, 21);
  Step<I>(a, b, c, d, x[12], 0x655b59c3u, 6);
  Step<I>(d, a, b, c, x[3], 0x8f0ccc92u, 10);
  Step<I>(c, d, a, b, x[10], 0xffeff47du, 15);
  Step<I>(b, c, d, a, x[1], 0x85845dd1u, 21);
  Step<I>(a, b, c, d, x[8], 0x6fa87e4fu, 6);
  Step<I>(d, a, b, c, x[15], 0xfe2ce6e0u, 10);
  Step<I>(c, d, a, b, x[6], 0xa3014314u, 15);
  Step<I>(b, c, d, a, x[13], 0x4e0811a1u, 21);
  Step<I>(a, b, c, d, x[4], 0xf7537e82u, 6);
  Step<I>(d, a, b, c, x[11], 0xbd3af235u, 10);
  Step<I>(c, d, a, b, x[2], 0x2ad7d2bbu, 15);
  Step<I>(b, c, d, a, x[9], 0xeb86d391u, 21);

  hash[0] += a;
  hash[1] += b;
  hash[2] += c;
  hash[3] += d;
}

void Md5Start(Md5Context& ctx) {
  ctx.Hash[0] = 0x67452301u;
  ctx.Hash[1] = 0xEFCDAB89u;
  ctx.Hash[2] = 0x98BADCFEu;
  ctx.Hash[3] = 0x10325476u;
  ctx.BitCount[0] = 0;
  ctx.BitCount[1] = 0;
}

void Md5Add(Md5Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::uint32_t index = (ctx.BitCount[0] >> 3) & 63u;

  // The count is 64 bits kept as two words: carry out of the low word by hand.
  const std::uint32_t bits = length << 3;
  ctx.BitCount[0] += bits;
  if (ctx.BitCount[0] < bits) ++ctx.BitCount[1];
  ctx.BitCount[1] += length >> 29;

  const std::uint32_t space = 64 - index;
  if (length < space) {
    // An empty Add may come with no buffer at all; memcpy must not see it.
    if (length != 0) std::memcpy(ctx.Buffer + index, bytes, length);
    return;
  }
  std::memcpy(ctx.Buffer + index, bytes, space);
  Md5Compress(ctx.Hash, ctx.Buffer);
  std::uint32_t i = space;
  // Written as a difference so that a length close to 2^32 cannot wrap.
  for (; length - i >= 64; i += 64) Md5Compress(ctx.Hash, bytes + i);
  std::memcpy(ctx.Buffer, bytes + i, length - i);
}

void Md5Finish(std::uint8_t* out, Md5Context& ctx) {
  // The length field is taken before the padding advances the count.
  std::uint8_t lengthField[8];
  byte_order::StoreLittle32(lengthField, ctx.BitCount, 2);

  std::memset(ctx.PadBlock, 0, sizeof ctx.PadBlock);
  ctx.PadBlock[0] = 0x80;
  const std::uint32_t index = (ctx.BitCount[0] >> 3) & 63u;
  Md5Add(ctx, ctx.PadBlock, index < 56 ? 56 - index : 120 - index);
  Md5Add(ctx, lengthField, sizeof lengthField);

  byte_order::StoreLittle32(out, ctx.Hash, 4);
  std::memset(&ctx, 0, sizeof ctx);
}
