#include "digest/sha2.h"
// Placeholder until the engine lands.
int Sha2Start(std::int32_t, Sha2Context&) { return 1; }
void Sha2Add(const void*, std::uint32_t, Sha2Context&) {}
void Sha2Finish(std::uint8_t*, Sha2Context&) {}
