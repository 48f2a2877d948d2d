#include "digest/ripemd160.h"
// Placeholder until the engine lands.
const std::uint8_t Ripemd160Padding[64] = {0x80};
void Ripemd160Start(Ripemd160Context&) {}
void Ripemd160Add(Ripemd160Context&, const void*, std::uint32_t) {}
void Ripemd160Finish(std::uint8_t*, Ripemd160Context&) {}
void Ripemd160Compress(std::uint32_t[5], const std::uint8_t*) {}
