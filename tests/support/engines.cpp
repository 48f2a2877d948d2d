#include "support/engines.h"

#include <cctype>
#include <stdexcept>

#include "digest/crc32.h"
#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha2.h"
#include "digest/whirlpool.h"

namespace engines {

namespace {

using oracle::Bytes;
using Pieces = std::vector<std::size_t>;

// Calls add(pointer, length) for each piece of message in turn.
template <typename AddPiece>
void Feed(const Bytes& message, const Pieces& pieces, AddPiece add) {
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    add(message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  if (offset != message.size()) throw std::logic_error("pieces do not cover the message");
}

Bytes Crc32(const Bytes& message, const Pieces& pieces) {
  std::uint32_t crc = 0;
  Feed(message, pieces, [&](const std::uint8_t* p, std::uint32_t n) { crc = Crc32Add(crc, p, n); });
  return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
          static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
}

Bytes Md5(const Bytes& message, const Pieces& pieces) {
  Md5Context ctx;
  Md5Start(ctx);
  Feed(message, pieces, [&](const std::uint8_t* p, std::uint32_t n) { Md5Add(ctx, p, n); });
  Bytes out(16);
  Md5Finish(out.data(), ctx);
  return out;
}

Bytes Sha1(const Bytes& message, const Pieces& pieces) {
  Sha1Context ctx;
  Sha1Start(ctx);
  Feed(message, pieces, [&](const std::uint8_t* p, std::uint32_t n) { Sha1Add(p, n, ctx); });
  Bytes out(20);
  Sha1Finish(out.data(), ctx);
  return out;
}

template <int Bits>
Bytes Sha2(const Bytes& message, const Pieces& pieces) {
  Sha2Context ctx;
  if (Sha2Start(Bits, ctx) != 0) throw std::logic_error("SHA-2 size refused");
  Feed(message, pieces, [&](const std::uint8_t* p, std::uint32_t n) { Sha2Add(p, n, ctx); });
  Bytes out(Bits / 8);
  Sha2Finish(out.data(), ctx);
  return out;
}

Bytes Ripemd160(const Bytes& message, const Pieces& pieces) {
  Ripemd160Context ctx;
  Ripemd160Start(ctx);
  Feed(message, pieces, [&](const std::uint8_t* p, std::uint32_t n) { Ripemd160Add(ctx, p, n); });
  Bytes out(20);
  Ripemd160Finish(out.data(), ctx);
  return out;
}

Bytes Whirlpool(const Bytes& message, const Pieces& pieces) {
  WhirlpoolContext ctx;
  WhirlpoolStart(ctx);
  Feed(message, pieces,
       [&](const std::uint8_t* p, std::uint32_t n) { WhirlpoolAdd(p, n * 8, ctx); });
  Bytes out(64);
  WhirlpoolFinish(ctx, out.data());
  return out;
}

}  // namespace

const std::vector<Engine>& All() {
  static const std::vector<Engine> all = {
      {"CRC32", "", Crc32},
      {"MD5", "MD5", Md5},
      {"SHA-1", "SHA1", Sha1},
      {"SHA-224", "SHA224", Sha2<224>},
      {"SHA-256", "SHA256", Sha2<256>},
      {"SHA-384", "SHA384", Sha2<384>},
      {"SHA-512", "SHA512", Sha2<512>},
      {"RIPEMD-160", "RIPEMD160", Ripemd160},
      {"WHIRLPOOL", "WHIRLPOOL", Whirlpool},
  };
  return all;
}

const Engine& ByName(const std::string& name) {
  for (const auto& engine : All()) {
    if (engine.name == name) return engine;
  }
  throw std::invalid_argument("no engine " + name);
}

std::string TestName(const testing::TestParamInfo<Engine>& info) {
  std::string name;
  for (char c : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

oracle::Bytes OneShot(const Engine& engine, const oracle::Bytes& message) {
  return engine.digest(message, {message.size()});
}

oracle::Bytes Reference(const Engine& engine, const oracle::Bytes& message) {
  if (engine.opensslName.empty()) {
    const std::uint32_t crc = oracle::Crc32(message.data(), message.size());
    return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
            static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
  }
  return oracle::Digest(engine.opensslName, message);
}

}  // namespace engines
