#include "digest/stitched.h"

#include "digest/add_together.h"
#include "digest/engine.h"
#include "digest/paths/path_table.h"
#include "digest/word_block.h"

namespace {

// The engines as add_together.h takes them.

struct Md5Member {
  Md5Context& ctx;
  std::uint64_t Bits() const { return std::uint64_t{ctx.BitCount[1]} << 32 | ctx.BitCount[0]; }
  std::uint64_t Taken() const { return Bits() >> 3; }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const { Md5Add(ctx, bytes, length); }
  void Count(std::uint32_t length) const {
    const std::uint64_t bits = Bits() + std::uint64_t{length} * 8;
    ctx.BitCount[0] = static_cast<std::uint32_t>(bits);
    ctx.BitCount[1] = static_cast<std::uint32_t>(bits >> 32);
  }
};

struct Ripemd160Member {
  Ripemd160Context& ctx;
  std::uint64_t Taken() const { return ctx.BitCount >> 3; }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const {
    Ripemd160Add(ctx, bytes, length);
  }
  void Count(std::uint32_t length) const { ctx.BitCount += std::uint64_t{length} * 8; }
};

struct WhirlpoolMember {
  WhirlpoolContext& ctx;
  std::uint64_t Taken() const {
    std::uint64_t bits = 0;
    for (int i = 24; i < 32; ++i) bits = bits << 8 | ctx.BitCount[i];
    return bits >> 3;
  }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const {
    Engine<Algorithm::Whirlpool>::Add(ctx, bytes, length);
  }
  void Count(std::uint32_t length) const { WhirlpoolCountBytes(ctx, length); }
};

using Sha1Member = word_block::Member<Sha1Context, decltype(&Sha1Add)>;
using Sha256Member = word_block::Member<Sha256Context, decltype(&Sha256Add)>;
using Sha512Member = word_block::Member<Sha512Context, decltype(&Sha512Add)>;

}  // namespace

void Md5Ripemd160Add(const void* data, std::uint32_t length, Md5Context& md5,
                     Ripemd160Context& ripemd160) {
  const auto blocks = Paths().Kernels.Md5Ripemd160Blocks;
  add_together::Add<64>(
      data, length,
      [&](const std::uint8_t* whole, std::size_t count) {
        blocks(md5.Hash, ripemd160.Hash, whole, count);
      },
      Md5Member{md5}, Ripemd160Member{ripemd160});
}

void Md5ShaAdd(const void* data, std::uint32_t length, Md5Context& md5, Sha1Context& sha1,
               Sha2Context& sha224, Sha2Context& sha256, Sha2Context& sha384, Sha2Context& sha512) {
  const auto blocks = Paths().Kernels.Md5ShaBlocks;
  if (blocks == nullptr || !HoldsSha256(sha224) || !HoldsSha256(sha256) || !HoldsSha512(sha384) ||
      !HoldsSha512(sha512)) {
    Md5Add(md5, data, length);
    Sha1Add(data, length, sha1);
    Sha2AddPair(data, length, sha224, sha256);
    Sha2AddPair(data, length, sha384, sha512);
    return;
  }
  Sha256Context& s224 = sha224.Engine.Sha256;
  Sha256Context& s256 = sha256.Engine.Sha256;
  Sha512Context& s384 = sha384.Engine.Sha512;
  Sha512Context& s512 = sha512.Engine.Sha512;
  add_together::Add<128>(
      data, length,
      [&](const std::uint8_t* whole, std::size_t count) {
        blocks(md5.Hash, sha1.Hash, s224.Hash, s256.Hash, s384.Hash, s512.Hash, whole, count);
      },
      Md5Member{md5}, Sha1Member{sha1, Sha1Add}, Sha256Member{s224, Sha256Add},
      Sha256Member{s256, Sha256Add}, Sha512Member{s384, Sha512Add}, Sha512Member{s512, Sha512Add});
}

void Ripemd160WhirlpoolAdd(const void* data, std::uint32_t length, Ripemd160Context& ripemd160,
                           WhirlpoolContext& whirlpool) {
  const auto blocks = Paths().Kernels.Ripemd160WhirlpoolBlocks;
  // A WHIRLPOOL context fed bit strings may hold a part of a byte, which
  // only its own Add can take on from.
  if (blocks == nullptr || whirlpool.BufferedBits % 8 != 0) {
    Ripemd160Add(ripemd160, data, length);
    Engine<Algorithm::Whirlpool>::Add(whirlpool, static_cast<const std::uint8_t*>(data), length);
    return;
  }
  add_together::Add<64>(
      data, length,
      [&](const std::uint8_t* whole, std::size_t count) {
        blocks(ripemd160.Hash, whirlpool.Hash, whole, count);
      },
      Ripemd160Member{ripemd160}, WhirlpoolMember{whirlpool});
}
