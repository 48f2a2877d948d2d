// libFuzzer target for one engine (FUZZ_ENGINE names it): the input is a
// message and a list of cut points; feeding the message in those pieces must
// give OpenSSL's (zlib's) digest of the whole. Run once normally and once
// with VERITOND_PORTABLE=1, it proves the hardware and portable paths alike.
// FUZZ_ENGINE "SHA-224+SHA-256" or "SHA-384+SHA-512" feeds the pair through
// one paired Add, as the hash job does.
//
// Input layout: byte 0 = number of cuts (mod 16), then two bytes per cut,
// then the message. For WHIRLPOOL the cuts count bits, not bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "digest/sha2.h"
#include "digest/whirlpool.h"
#include "support/engines.h"

namespace {

struct Split {
  std::vector<std::size_t> cuts;  // sorted positions in [0, units]
  oracle::Bytes message;
};

Split Decode(const std::uint8_t* data, std::size_t size, std::size_t unitsPerByte) {
  Split split;
  const std::size_t cutCount = size > 0 ? data[0] % 16 : 0;
  const std::size_t header = std::min(size, 1 + 2 * cutCount);
  split.message.assign(data + header, data + size);
  const std::size_t units = split.message.size() * unitsPerByte;
  for (std::size_t i = 1; i + 1 < header; i += 2) {
    const std::size_t raw = static_cast<std::size_t>(data[i]) << 8 | data[i + 1];
    split.cuts.push_back(units == 0 ? 0 : raw % (units + 1));
  }
  std::sort(split.cuts.begin(), split.cuts.end());
  return split;
}

std::vector<std::size_t> Pieces(const std::vector<std::size_t>& cuts, std::size_t total) {
  std::vector<std::size_t> pieces;
  std::size_t previous = 0;
  for (std::size_t cut : cuts) {
    pieces.push_back(cut - previous);  // zero when cuts repeat: an empty Add
    previous = cut;
  }
  pieces.push_back(total - previous);
  return pieces;
}

// Feeds bits [from, from + count) of message as one Add, the way a caller
// with a bit string does: its bits are the low bits of the first byte, and the
// unused high bits hold noise the engine must ignore.
void AddBits(WhirlpoolContext& ctx, const oracle::Bytes& message, std::size_t from,
             std::size_t count) {
  const std::size_t lead = (8 - count % 8) % 8;
  std::vector<std::uint8_t> piece((count + 7) / 8, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bit = from + i;
    if (message[bit / 8] & (0x80 >> (bit % 8))) {
      const std::size_t at = lead + i;
      piece[at / 8] |= static_cast<std::uint8_t>(0x80 >> (at % 8));
    }
  }
  if (lead != 0) piece[0] |= static_cast<std::uint8_t>(0xFF00 >> lead);
  WhirlpoolAdd(piece.data(), static_cast<std::uint32_t>(count), ctx);
}

oracle::Bytes WhirlpoolInBitPieces(const oracle::Bytes& message,
                                   const std::vector<std::size_t>& pieces) {
  WhirlpoolContext ctx;
  WhirlpoolStart(ctx);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    AddBits(ctx, message, offset, piece);
    offset += piece;
  }
  oracle::Bytes out(64);
  WhirlpoolFinish(ctx, out.data());
  return out;
}

// Both digests of a SHA-2 pair fed through paired Adds, against OpenSSL's.
bool PairMatches(int firstBits, int secondBits, const oracle::Bytes& message,
                 const std::vector<std::size_t>& pieces) {
  Sha2Context first, second;
  Sha2Start(firstBits, first);
  Sha2Start(secondBits, second);
  std::size_t offset = 0;
  for (std::size_t piece : pieces) {
    Sha2AddPair(message.data() + offset, static_cast<std::uint32_t>(piece), first, second);
    offset += piece;
  }
  oracle::Bytes out[2] = {oracle::Bytes(firstBits / 8), oracle::Bytes(secondBits / 8)};
  Sha2Finish(out[0].data(), first);
  Sha2Finish(out[1].data(), second);
  return out[0] == oracle::Digest("SHA" + std::to_string(firstBits), message) &&
         out[1] == oracle::Digest("SHA" + std::to_string(secondBits), message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool bits = std::strcmp(FUZZ_ENGINE, "WHIRLPOOL") == 0;
  const Split split = Decode(data, size, bits ? 8 : 1);
  const std::size_t units = split.message.size() * (bits ? 8 : 1);
  const std::vector<std::size_t> pieces = Pieces(split.cuts, units);

  if (std::strcmp(FUZZ_ENGINE, "SHA-224+SHA-256") == 0) {
    if (!PairMatches(224, 256, split.message, pieces)) std::abort();
    return 0;
  }
  if (std::strcmp(FUZZ_ENGINE, "SHA-384+SHA-512") == 0) {
    if (!PairMatches(384, 512, split.message, pieces)) std::abort();
    return 0;
  }
  const engines::Engine& engine = engines::ByName(FUZZ_ENGINE);
  const oracle::Bytes expected = engines::Reference(engine, split.message);
  const oracle::Bytes actual =
      bits ? WhirlpoolInBitPieces(split.message, pieces) : engine.digest(split.message, pieces);
  if (actual != expected) std::abort();
  return 0;
}
