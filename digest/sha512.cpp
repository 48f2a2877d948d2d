#include "digest/sha512.h"
// Placeholder until the engine lands.
void Sha384Start(Sha512Context&) {}
void Sha512Start(Sha512Context&) {}
void Sha512Add(const void*, std::uint32_t, Sha512Context&) {}
void Sha512Finish(std::uint8_t*, Sha512Context&, std::uint32_t) {}
void Sha512Compress(Sha512Context&) {}
