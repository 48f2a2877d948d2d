#include "digest/sha2.h"

namespace {

// The four variants and the start of each, on the engine it runs on.
struct Variant {
  Algorithm Id;
  void (*Start256)(Sha256Context& ctx);
  void (*Start512)(Sha512Context& ctx);
};

constexpr Variant kVariants[] = {
    {Algorithm::Sha224, Sha224Start, nullptr},
    {Algorithm::Sha256, Sha256Start, nullptr},
    {Algorithm::Sha384, nullptr, Sha384Start},
    {Algorithm::Sha512, nullptr, Sha512Start},
};

}  // namespace

int Sha2Start(std::int32_t size, Sha2Context& ctx) {
  for (const Variant& variant : kVariants) {
    const std::uint32_t bytes = InfoOf(variant.Id).Length.Default;
    if (size != static_cast<std::int32_t>(bytes) && size != static_cast<std::int32_t>(8 * bytes))
      continue;
    if (variant.Start256 != nullptr) {
      variant.Start256(ctx.Engine.Sha256);
    } else {
      variant.Start512(ctx.Engine.Sha512);
    }
    ctx.DigestLength = bytes;
    return 0;
  }
  return 1;
}

// A context never started with a known size holds neither engine, and Add
// and Finish leave it (and out) alone.
void Sha2Add(const void* data, std::uint32_t length, Sha2Context& ctx) {
  if (HoldsSha256(ctx)) {
    Sha256Add(data, length, ctx.Engine.Sha256);
  } else if (HoldsSha512(ctx)) {
    Sha512Add(data, length, ctx.Engine.Sha512);
  }
}

void Sha2AddPair(const void* data, std::uint32_t length, Sha2Context& first, Sha2Context& second) {
  const Sha256Context& a = first.Engine.Sha256;
  const Sha256Context& b = second.Engine.Sha256;
  const Sha512Context& c = first.Engine.Sha512;
  const Sha512Context& d = second.Engine.Sha512;
  if (HoldsSha256(first) && HoldsSha256(second) && a.ByteCount[0] == b.ByteCount[0]) {
    Sha256AddPair(data, length, first.Engine.Sha256, second.Engine.Sha256);
  } else if (HoldsSha512(first) && HoldsSha512(second) && c.ByteCount[0] == d.ByteCount[0]) {
    Sha512AddPair(data, length, first.Engine.Sha512, second.Engine.Sha512);
  } else {
    Sha2Add(data, length, first);
    Sha2Add(data, length, second);
  }
}

void Sha2Finish(std::uint8_t* out, Sha2Context& ctx) {
  if (HoldsSha256(ctx)) {
    Sha256Finish(out, ctx.Engine.Sha256, ctx.DigestLength);
  } else if (HoldsSha512(ctx)) {
    Sha512Finish(out, ctx.Engine.Sha512, ctx.DigestLength);
  }
}
