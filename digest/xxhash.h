#pragma once

// The xxHash family with seed 0, as xxhsum prints it: XXH32, XXH64, and
// XXH3 in its 64- and 128-bit forms, which share one context (their long
// inputs run the same loop and differ only in the finish). Contexts are
// plain and caller-owned; a Finish leaves its context as it was.

#include <cstdint>

struct Xxh32Context {
  std::uint32_t Lanes[4];
  std::uint64_t Length;     // bytes taken
  std::uint8_t Buffer[16];  // the stripe not yet complete: Length % 16 bytes
};

struct Xxh64Context {
  std::uint64_t Lanes[4];
  std::uint64_t Length;
  std::uint8_t Buffer[32];  // Length % 32 bytes
};

// Up to 240 bytes an input is hashed whole at the finish, so the context
// holds them; past that its stripes go into Lanes as soon as a later byte
// shows they are not the last, and Buffer keeps, after the 64 bytes that
// came before them, the Pending bytes not yet taken (at least one), so that
// the finish can read the input's last 64 bytes as one stripe.
struct Xxh3Context {
  std::uint64_t Lanes[8];
  std::uint64_t Length;
  std::uint32_t Pending;
  std::uint32_t Stripe;  // the place in its block of the next stripe
  alignas(64) std::uint8_t Buffer[64 + 256];
};

// An XXH3-128 value: written high word first, each most significant byte first.
struct Xxh128Value {
  std::uint64_t High;
  std::uint64_t Low;
};

void Xxh32Start(Xxh32Context& ctx);
void Xxh32Add(Xxh32Context& ctx, const void* data, std::uint32_t length);
std::uint32_t Xxh32Finish(const Xxh32Context& ctx);

void Xxh64Start(Xxh64Context& ctx);
void Xxh64Add(Xxh64Context& ctx, const void* data, std::uint32_t length);
std::uint64_t Xxh64Finish(const Xxh64Context& ctx);

void Xxh3Start(Xxh3Context& ctx);
void Xxh3Add(Xxh3Context& ctx, const void* data, std::uint32_t length);
std::uint64_t Xxh3Finish64(const Xxh3Context& ctx);
Xxh128Value Xxh3Finish128(const Xxh3Context& ctx);
