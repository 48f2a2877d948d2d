#include "digest/md5.h"
// Placeholder until the engine lands.
void Md5Start(Md5Context&) {}
void Md5Add(Md5Context&, const void*, std::uint32_t) {}
void Md5Finish(std::uint8_t*, Md5Context&) {}
void Md5Compress(std::uint32_t[4], const std::uint8_t*) {}
