#include "digest/sha256.h"
// Placeholder until the engine lands.
void Sha224Start(Sha256Context&) {}
void Sha256Start(Sha256Context&) {}
void Sha256Add(const void*, std::uint32_t, Sha256Context&) {}
void Sha256Finish(std::uint8_t*, Sha256Context&, std::uint32_t) {}
void Sha256Compress(Sha256Context&) {}
