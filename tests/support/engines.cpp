#include "support/engines.h"

#include <cctype>
#include <stdexcept>

#include "digest/engine.h"

namespace engines {

namespace {

using oracle::Bytes;
using Pieces = std::vector<std::size_t>;

template <Algorithm A>
Bytes Digest(const Bytes& message, const Pieces& pieces) {
  typename ::Engine<A>::Context ctx;
  ::Engine<A>::Start(ctx);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    ::Engine<A>::Add(ctx, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  if (offset != message.size()) throw std::logic_error("pieces do not cover the message");
  Bytes out(InfoOf(A).DigestBytes);
  ::Engine<A>::Finish(ctx, out.data());
  return out;
}

}  // namespace

const std::vector<Engine>& All() {
  static const std::vector<Engine> all = [] {
    std::vector<Engine> engines;
    ForEachAlgorithm([&](auto a) {
      engines.push_back({a(), std::string(InfoOf(a()).Caption), Digest<a()>});
    });
    return engines;
  }();
  return all;
}

const Engine& Of(Algorithm algorithm) { return All()[IndexOf(algorithm)]; }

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

oracle::Bytes Reference(Algorithm algorithm, const oracle::Bytes& message) {
  if (algorithm == Algorithm::Crc32) {
    const std::uint32_t crc = oracle::Crc32(message.data(), message.size());
    return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
            static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
  }
  // OpenSSL knows every other algorithm by the tag checksum files use.
  return oracle::Digest(InfoOf(algorithm).Tag, message);
}

}  // namespace engines
