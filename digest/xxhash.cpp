#include "digest/xxhash.h"

#include <bit>
#include <cstring>

#include "digest/kernels/byte_order.h"
#include "digest/kernels/xxh3_steps.h"
#include "digest/kernels/xxhash_constants.h"
#include "digest/kernels/xxhash_stripes.h"
#include "digest/paths/path_table.h"

using namespace xxhash;

namespace {

// Fills a stripe buffer of Stripe bytes that holds `Length % Stripe` bytes,
// runs the whole stripes through stripes(), keeps the rest.
template <std::uint32_t Stripe, typename Context, typename Stripes>
void AddStripes(Context& ctx, const std::uint8_t* bytes, std::uint32_t length, Stripes stripes) {
  const auto held = static_cast<std::uint32_t>(ctx.Length % Stripe);
  ctx.Length += length;
  if (held + length < Stripe) {
    if (length != 0) std::memcpy(ctx.Buffer + held, bytes, length);
    return;
  }
  if (held != 0) {
    const std::uint32_t fill = Stripe - held;
    std::memcpy(ctx.Buffer + held, bytes, fill);
    stripes(ctx.Lanes, ctx.Buffer, 1);
    bytes += fill;
    length -= fill;
  }
  stripes(ctx.Lanes, bytes, length / Stripe);
  const std::uint32_t rest = length % Stripe;
  if (rest != 0) std::memcpy(ctx.Buffer, bytes + length - rest, rest);
}

}  // namespace

void Xxh32Start(Xxh32Context& ctx) {
  ctx.Lanes[0] = kPrime32_1 + kPrime32_2;
  ctx.Lanes[1] = kPrime32_2;
  ctx.Lanes[2] = 0;
  ctx.Lanes[3] = 0u - kPrime32_1;
  ctx.Length = 0;
}

void Xxh32Add(Xxh32Context& ctx, const void* data, std::uint32_t length) {
  AddStripes<16>(ctx, static_cast<const std::uint8_t*>(data), length,
                 Paths().KernelOf<Algorithm::Xxh32>());
}

std::uint32_t Xxh32Finish(const Xxh32Context& ctx) {
  using std::rotl;
  std::uint32_t acc = ctx.Length >= 16 ? rotl(ctx.Lanes[0], 1) + rotl(ctx.Lanes[1], 7) +
                                             rotl(ctx.Lanes[2], 12) + rotl(ctx.Lanes[3], 18)
                                       : kPrime32_5;
  acc += static_cast<std::uint32_t>(ctx.Length);
  const std::uint8_t* tail = ctx.Buffer;
  const std::uint8_t* end = ctx.Buffer + ctx.Length % 16;
  for (; end - tail >= 4; tail += 4)
    acc = rotl(acc + byte_order::LoadLittle32(tail) * kPrime32_3, 17) * kPrime32_4;
  for (; tail != end; ++tail) acc = rotl(acc + *tail * kPrime32_5, 11) * kPrime32_1;
  acc = (acc ^ (acc >> 15)) * kPrime32_2;
  acc = (acc ^ (acc >> 13)) * kPrime32_3;
  return acc ^ (acc >> 16);
}

void Xxh64Start(Xxh64Context& ctx) {
  ctx.Lanes[0] = kPrime64_1 + kPrime64_2;
  ctx.Lanes[1] = kPrime64_2;
  ctx.Lanes[2] = 0;
  ctx.Lanes[3] = 0u - kPrime64_1;
  ctx.Length = 0;
}

void Xxh64Add(Xxh64Context& ctx, const void* data, std::uint32_t length) {
  AddStripes<32>(ctx, static_cast<const std::uint8_t*>(data), length,
                 Paths().KernelOf<Algorithm::Xxh64>());
}

std::uint64_t Xxh64Finish(const Xxh64Context& ctx) {
  using std::rotl;
  std::uint64_t acc = kPrime64_5;
  if (ctx.Length >= 32) {
    acc = rotl(ctx.Lanes[0], 1) + rotl(ctx.Lanes[1], 7) + rotl(ctx.Lanes[2], 12) +
          rotl(ctx.Lanes[3], 18);
    for (std::uint64_t lane : ctx.Lanes)
      acc = (acc ^ Xxh64Round(0, lane)) * kPrime64_1 + kPrime64_4;
  }
  acc += ctx.Length;
  const std::uint8_t* tail = ctx.Buffer;
  const std::uint8_t* end = ctx.Buffer + ctx.Length % 32;
  for (; end - tail >= 8; tail += 8)
    acc = rotl(acc ^ Xxh64Round(0, byte_order::LoadLittle64(tail)), 27) * kPrime64_1 + kPrime64_4;
  if (end - tail >= 4) {
    acc = rotl(acc ^ (byte_order::LoadLittle32(tail) * kPrime64_1), 23) * kPrime64_2 + kPrime64_3;
    tail += 4;
  }
  for (; tail != end; ++tail) acc = rotl(acc ^ (*tail * kPrime64_5), 11) * kPrime64_1;
  return xxh3::Avalanche64(acc);
}

// XXH3 ----------------------------------------------------------------------

namespace {

using xxh3::FoldedProduct;
using xxh3::LoadLittle32;
using xxh3::LoadLittle64;
using xxh3::Mix16;
using xxh3::SecretWord;

constexpr std::uint32_t kHistory = 64;
constexpr std::uint32_t kHeld = sizeof(Xxh3Context::Buffer) - kHistory;
static_assert(kHeld >= kMediumMaxBytes && kHeld % kStripeBytes == 0);

std::uint32_t SecretWord32(std::size_t offset) { return LoadLittle32(kSecret.data() + offset); }

// 1 to 3 bytes: the first, middle and last byte and the length in one word.
std::uint32_t Combined(const std::uint8_t* data, std::uint64_t length) {
  return std::uint32_t{data[length - 1]} | static_cast<std::uint32_t>(length << 8) |
         std::uint32_t{data[0]} << 16 | std::uint32_t{data[length >> 1]} << 24;
}

std::uint64_t Short64(const std::uint8_t* data, std::uint64_t length) {
  if (length == 0) return xxh3::Avalanche64(SecretWord(56) ^ SecretWord(64));
  if (length <= 3)
    return xxh3::Avalanche64((SecretWord32(0) ^ SecretWord32(4)) ^ Combined(data, length));
  if (length <= 8) {
    const std::uint64_t combined =
        LoadLittle32(data + length - 4) | std::uint64_t{LoadLittle32(data)} << 32;
    std::uint64_t value = (SecretWord(8) ^ SecretWord(16)) ^ combined;
    value ^= std::rotl(value, 49) ^ std::rotl(value, 24);
    value *= kMix2;
    value ^= (value >> 35) + length;
    value *= kMix2;
    return value ^ (value >> 28);
  }
  if (length <= 16) {
    const std::uint64_t low = (SecretWord(24) ^ SecretWord(32)) ^ LoadLittle64(data);
    const std::uint64_t high = (SecretWord(40) ^ SecretWord(48)) ^ LoadLittle64(data + length - 8);
    return xxh3::Avalanche(length + __builtin_bswap64(low) + high + FoldedProduct(low, high));
  }
  std::uint64_t acc = length * kPrime64_1;
  if (length <= 128) {
    for (std::uint64_t i = (length - 1) / 32 + 1; i-- > 0;)
      acc += Mix16(data + 16 * i, 32 * i) + Mix16(data + length - 16 * i - 16, 32 * i + 16);
    return xxh3::Avalanche(acc);
  }
  for (std::size_t i = 0; i < 8; ++i) acc += Mix16(data + 16 * i, 16 * i);
  acc = xxh3::Avalanche(acc);
  for (std::size_t i = 8; i < length / 16; ++i) acc += Mix16(data + 16 * i, 16 * (i - 8) + 3);
  acc += Mix16(data + length - 16, 119);
  return xxh3::Avalanche(acc);
}

// The two accumulators of XXH3-128's medium inputs, each taking one of two
// 16-byte pieces and the other's plain words.
struct Pair {
  std::uint64_t First;
  std::uint64_t Second;
  void Mix(const std::uint8_t* a, const std::uint8_t* b, std::size_t secretOffset) {
    First += Mix16(a, secretOffset);
    Second += Mix16(b, secretOffset + 16);
    First ^= LoadLittle64(b) + LoadLittle64(b + 8);
    Second ^= LoadLittle64(a) + LoadLittle64(a + 8);
  }
};

Xxh128Value Short128(const std::uint8_t* data, std::uint64_t length) {
  using xxh3::Avalanche;
  using xxh3::Avalanche64;
  if (length == 0)
    return {Avalanche64(SecretWord(80) ^ SecretWord(88)),
            Avalanche64(SecretWord(64) ^ SecretWord(72))};
  if (length <= 3) {
    const std::uint32_t combined = Combined(data, length);
    const std::uint64_t low = (SecretWord32(0) ^ SecretWord32(4)) ^ combined;
    const std::uint64_t high =
        (SecretWord32(8) ^ SecretWord32(12)) ^ std::rotl(__builtin_bswap32(combined), 13);
    return {Avalanche64(high), Avalanche64(low)};
  }
  if (length <= 8) {
    const std::uint64_t combined =
        LoadLittle32(data) | std::uint64_t{LoadLittle32(data + length - 4)} << 32;
    const std::uint64_t value = (SecretWord(16) ^ SecretWord(24)) ^ combined;
    const xxh3::Product product = xxh3::Multiply(value, kPrime64_1 + (length << 2));
    std::uint64_t low = product.Low;
    const std::uint64_t high = product.High + (low << 1);
    low ^= high >> 3;
    low ^= low >> 35;
    low *= kMix2;
    low ^= low >> 28;
    return {Avalanche(high), low};
  }
  if (length <= 16) {
    const std::uint64_t first = LoadLittle64(data);
    const std::uint64_t last = LoadLittle64(data + length - 8);
    const std::uint64_t value1 = (SecretWord(32) ^ SecretWord(40)) ^ first ^ last;
    const std::uint64_t value2 = (SecretWord(48) ^ SecretWord(56)) ^ last;
    const xxh3::Product product = xxh3::Multiply(value1, kPrime64_1);
    std::uint64_t low = product.Low + ((length - 1) << 54);
    std::uint64_t high = product.High + (value2 >> 32 << 32) + (value2 & 0xFFFFFFFFu) * kPrime32_2;
    low ^= __builtin_bswap64(high);
    // {low, high} times a 64-bit prime, modulo 2^128.
    const xxh3::Product product2 = xxh3::Multiply(low, kPrime64_2);
    low = product2.Low;
    high = product2.High + high * kPrime64_2;
    return {Avalanche(high), Avalanche(low)};
  }
  Pair acc{length * kPrime64_1, 0};
  if (length <= 128) {
    for (std::uint64_t i = (length - 1) / 32 + 1; i-- > 0;)
      acc.Mix(data + 16 * i, data + length - 16 * i - 16, 32 * i);
  } else {
    for (std::size_t i = 0; i < 4; ++i) acc.Mix(data + 32 * i, data + 32 * i + 16, 32 * i);
    acc.First = Avalanche(acc.First);
    acc.Second = Avalanche(acc.Second);
    for (std::size_t i = 4; i < length / 32; ++i)
      acc.Mix(data + 32 * i, data + 32 * i + 16, 32 * (i - 4) + 3);
    acc.Mix(data + length - 16, data + length - 32, 103);
  }
  const std::uint64_t low = acc.First + acc.Second;
  const std::uint64_t high = acc.First * kPrime64_1 + acc.Second * kPrime64_4 + length * kPrime64_2;
  return {0u - Avalanche(high), Avalanche(low)};
}

// The lanes of a long input with its pending bytes taken: the stripes before
// the last one as usual, then the last 64 bytes as a stripe of their own.
void FinishedLanes(const Xxh3Context& ctx, std::uint64_t (&lanes)[8]) {
  std::memcpy(lanes, ctx.Lanes, sizeof lanes);
  const std::uint8_t* pending = ctx.Buffer + kHistory;
  Paths().KernelOf<Algorithm::Xxh3>()(lanes, ctx.Stripe, pending, (ctx.Pending - 1) / kStripeBytes);
  xxh3::Accumulate(lanes, pending + ctx.Pending - kStripeBytes,
                   kSecret.data() + kSecretBytes - kStripeBytes - 7);
}

}  // namespace

void Xxh3Start(Xxh3Context& ctx) {
  constexpr std::uint64_t kStart[8] = {kPrime32_3, kPrime64_1, kPrime64_2, kPrime64_3,
                                       kPrime64_4, kPrime32_2, kPrime64_5, kPrime32_1};
  std::memcpy(ctx.Lanes, kStart, sizeof kStart);
  ctx.Length = 0;
  ctx.Pending = 0;
  ctx.Stripe = 0;
}

void Xxh3Add(Xxh3Context& ctx, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const auto stripes = Paths().KernelOf<Algorithm::Xxh3>();
  ctx.Length += length;
  std::uint8_t* held = ctx.Buffer + kHistory;
  if (length <= kHeld - ctx.Pending) {
    if (length != 0) std::memcpy(held + ctx.Pending, bytes, length);
    ctx.Pending += length;
    return;
  }
  // More bytes follow every whole stripe of the full buffer.
  if (ctx.Pending != 0) {
    const std::uint32_t fill = kHeld - ctx.Pending;
    std::memcpy(held + ctx.Pending, bytes, fill);
    bytes += fill;
    length -= fill;
    ctx.Stripe = stripes(ctx.Lanes, ctx.Stripe, held, kHeld / kStripeBytes);
    std::memcpy(ctx.Buffer, held + kHeld - kHistory, kHistory);
  }
  // Leave at least one byte, and keep the 64 before what is left.
  const std::uint32_t whole = (length - 1) / kStripeBytes;
  if (whole != 0) {
    ctx.Stripe = stripes(ctx.Lanes, ctx.Stripe, bytes, whole);
    bytes += whole * kStripeBytes;
    length -= whole * kStripeBytes;
    std::memcpy(ctx.Buffer, bytes - kHistory, kHistory);
  }
  std::memcpy(held, bytes, length);
  ctx.Pending = length;
}

std::uint64_t Xxh3Finish64(const Xxh3Context& ctx) {
  if (ctx.Length <= kMediumMaxBytes) return Short64(ctx.Buffer + kHistory, ctx.Length);
  std::uint64_t lanes[8];
  FinishedLanes(ctx, lanes);
  return xxh3::MergeLanes(lanes, ctx.Length * kPrime64_1, 11);
}

Xxh128Value Xxh3Finish128(const Xxh3Context& ctx) {
  if (ctx.Length <= kMediumMaxBytes) return Short128(ctx.Buffer + kHistory, ctx.Length);
  std::uint64_t lanes[8];
  FinishedLanes(ctx, lanes);
  return {xxh3::MergeLanes(lanes, ~(ctx.Length * kPrime64_2), kSecretBytes - kStripeBytes - 11),
          xxh3::MergeLanes(lanes, ctx.Length * kPrime64_1, 11)};
}
