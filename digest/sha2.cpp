#include "digest/sha2.h"

int Sha2Start(std::int32_t size, Sha2Context& ctx) {
  switch (size) {
    case 224:
    case 28:
      Sha224Start(ctx.Engine.Sha256);
      ctx.DigestLength = 28;
      return 0;
    case 256:
    case 32:
      Sha256Start(ctx.Engine.Sha256);
      ctx.DigestLength = 32;
      return 0;
    case 384:
    case 48:
      Sha384Start(ctx.Engine.Sha512);
      ctx.DigestLength = 48;
      return 0;
    case 512:
    case 64:
      Sha512Start(ctx.Engine.Sha512);
      ctx.DigestLength = 64;
      return 0;
    default:
      return 1;
  }
}

void Sha2Add(const void* data, std::uint32_t length, Sha2Context& ctx) {
  switch (ctx.DigestLength) {
    case 28:
    case 32:
      Sha256Add(data, length, ctx.Engine.Sha256);
      break;
    case 48:
    case 64:
      Sha512Add(data, length, ctx.Engine.Sha512);
      break;
    default:  // never started with a known size
      break;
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
  switch (ctx.DigestLength) {
    case 28:
    case 32:
      Sha256Finish(out, ctx.Engine.Sha256, ctx.DigestLength);
      break;
    case 48:
    case 64:
      Sha512Finish(out, ctx.Engine.Sha512, ctx.DigestLength);
      break;
    default:  // never started with a known size; out stays as it was
      break;
  }
}
