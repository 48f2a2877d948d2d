#include "support/engines.h"

#include <cctype>
#include <stdexcept>

#include "digest/engine.h"
#include "job/engine_units.h"

namespace engines {

namespace {

using oracle::Bytes;
using Pieces = std::vector<std::size_t>;

// Starts the members' contexts, feeds message in pieces through add and
// returns the members' digests one after another.
Bytes Digest(AlgorithmSet members, const Bytes& message, const Pieces& pieces,
             void (*add)(EngineContexts&, const std::uint8_t*, std::uint32_t)) {
  EngineContexts contexts;
  ForEachAlgorithm([&](auto a) {
    if (members.Has(a())) StartEngine<a()>(contexts.Of<a()>());
  });
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    add(contexts, message.data() + offset, static_cast<std::uint32_t>(piece));
    offset += piece;
  }
  if (offset != message.size()) throw std::logic_error("pieces do not cover the message");
  Bytes out;
  ForEachAlgorithm([&](auto a) {
    if (!members.Has(a())) return;
    Bytes digest(InfoOf(a()).Length.Default);
    ::Engine<a()>::Finish(contexts.Of<a()>(), digest.data());
    out.insert(out.end(), digest.begin(), digest.end());
  });
  return out;
}

template <Algorithm A>
void AddOne(EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
  ::Engine<A>::Add(contexts.Of<A>(), data, length);
}

}  // namespace

const std::vector<Engine>& All() {
  static const std::vector<Engine> all = [] {
    std::vector<Engine> engines;
    ForEachAlgorithm([&](auto a) {
      engines.push_back({{a()}, NameOf({a()}), [](const Bytes& message, const Pieces& pieces) {
                           return Digest({decltype(a)::value}, message, pieces,
                                         AddOne<decltype(a)::value>);
                         }});
    });
    return engines;
  }();
  return all;
}

const Engine& Of(Algorithm algorithm) { return All()[IndexOf(algorithm)]; }

const std::vector<Engine>& JointUnits() {
  static const std::vector<Engine> units = [] {
    std::vector<Engine> rows;
    for (const EngineUnit& unit : ::JointUnits()) {
      rows.push_back(
          {unit.Members, NameOf(unit.Members), [&unit](const Bytes& message, const Pieces& pieces) {
             return Digest(unit.Members, message, pieces, unit.Add);
           }});
    }
    return rows;
  }();
  return units;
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

namespace {

// The low `bytes` bytes of value, most significant first.
Bytes BigEndian(std::uint64_t value, std::size_t bytes) {
  Bytes out(bytes);
  for (std::size_t i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
  return out;
}

// cksum's sum of the message beside the message's length, as the engines
// of cksum's sums write their values.
Bytes CksumReference(std::string_view name, const Bytes& message) {
  Bytes out = BigEndian(oracle::Cksum(name, {message}).front().Sum, 4);
  const Bytes length = BigEndian(message.size(), 8);
  out.insert(out.end(), length.begin(), length.end());
  return out;
}

}  // namespace

oracle::Bytes Reference(Algorithm algorithm, const oracle::Bytes& message) {
  switch (algorithm) {
    case Algorithm::Crc32:
      return BigEndian(oracle::Crc32(message.data(), message.size()), 4);
    case Algorithm::Xxh32:
      return oracle::Xxh32(message);
    case Algorithm::Xxh64:
      return oracle::Xxh64(message);
    case Algorithm::Xxh3:
      return oracle::Xxh3(message);
    case Algorithm::Xxh128:
      return oracle::Xxh128(message);
    case Algorithm::Crc32c:
      return BigEndian(oracle::Crcmod(0x1EDC6F41u, 32, message), 4);
    case Algorithm::Crc64Nvme:
      return BigEndian(oracle::Crcmod(0xAD93D23594C93659u, 64, message), 8);
    case Algorithm::CksumCrc:
      return CksumReference("crc", message);
    case Algorithm::SysvSum:
      return CksumReference("sysv", message);
    case Algorithm::BsdSum:
      return CksumReference("bsd", message);
    case Algorithm::Blake3:
      return oracle::B3sum(message, {});
    case Algorithm::Shake128:
    case Algorithm::Shake256:
      // OpenSSL writes extendable output at the length asked.
      return oracle::Xof(InfoOf(algorithm).Tag, message, InfoOf(algorithm).Length.Default);
    default:
      break;
  }
  // OpenSSL knows every other algorithm by the tag checksum files use, or by
  // another spelling ("BLAKE2b512").
  const AlgorithmInfo& info = InfoOf(algorithm);
  if (!oracle::Knows(info.Tag)) {
    for (std::string_view name : info.OtherSpellings) {
      if (oracle::Knows(name)) return oracle::Digest(name, message);
    }
  }
  return oracle::Digest(info.Tag, message);
}

bool ReferenceRunsAProgram(Algorithm algorithm) {
  return algorithm == Algorithm::Blake3 || algorithm == Algorithm::CksumCrc ||
         algorithm == Algorithm::SysvSum || algorithm == Algorithm::BsdSum;
}

oracle::Bytes Reference(const Engine& engine, const oracle::Bytes& message) {
  Bytes out;
  for (const AlgorithmInfo& info : Algorithms) {
    if (!engine.members.Has(info.Id)) continue;
    const Bytes digest = Reference(info.Id, message);
    out.insert(out.end(), digest.begin(), digest.end());
  }
  return out;
}

}  // namespace engines
