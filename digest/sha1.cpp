#include "digest/sha1.h"
// Placeholder until the engine lands.
void Sha1Start(Sha1Context&) {}
void Sha1Add(const void*, std::uint32_t, Sha1Context&) {}
void Sha1Finish(std::uint8_t*, Sha1Context&) {}
void Sha1Compress(Sha1Context&) {}
