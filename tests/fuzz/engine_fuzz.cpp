// libFuzzer target over every engine and every joint unit the job runs: the
// input picks one of them, a choice of the paths this processor offers it, a
// list of cut points and a message; feeding the message in those pieces must
// give the oracle's value of the whole (support/engines.h), or, where the
// oracle is a program too slow to run for every input, the value of the
// whole fed at once on the portable paths, which the differential test holds
// to that program.
//
// Input layout: byte 0 picks the engine (every algorithm in the table's
// order, then the joint units) and, by what it holds beyond that, its paths
// (support/path_sweep.h); byte 1 = number of cuts (mod 16), then two bytes
// per cut, then the message. WHIRLPOOL alone is also fed bit strings: for it
// the cuts count bits, not bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "digest/engine.h"
#include "digest/paths/path_table.h"
#include "support/engines.h"
#include "support/path_sweep.h"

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

bool WhirlpoolInBitPiecesMatches(const std::uint8_t* data, std::size_t size) {
  const Split split = Decode(data, size, 8);
  WhirlpoolContext ctx;
  WhirlpoolStart(ctx);
  std::size_t offset = 0;
  for (std::size_t piece : Pieces(split.cuts, 8 * split.message.size())) {
    AddBits(ctx, split.message, offset, piece);
    offset += piece;
  }
  oracle::Bytes out(64);
  WhirlpoolFinish(ctx, out.data());
  return out == engines::Reference(Algorithm::Whirlpool, split.message);
}

oracle::Bytes Expected(const engines::Engine& engine, const oracle::Bytes& message) {
  bool program = false;
  for (const AlgorithmInfo& info : Algorithms)
    program = program || (engine.members.Has(info.Id) && engines::ReferenceRunsAProgram(info.Id));
  if (!program) return engines::Reference(engine, message);
  const ScopedPaths portable(CpuFeatures{});
  return engines::OneShot(engine, message);
}

bool EngineMatches(const engines::Engine& engine, const std::uint8_t* data, std::size_t size) {
  const Split split = Decode(data, size, 1);
  const oracle::Bytes got = engine.digest(split.message, Pieces(split.cuts, split.message.size()));
  return got == Expected(engine, split.message);
}

// The distinct choices of paths for members, found once per set of members.
const std::vector<path_sweep::Choice>& ChoicesFor(AlgorithmSet members) {
  static std::vector<std::pair<AlgorithmSet, std::vector<path_sweep::Choice>>> found;
  for (const auto& [set, choices] : found) {
    if (set == members) return choices;
  }
  found.emplace_back(members, path_sweep::DistinctChoices(members));
  return found.back().second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t joint = engines::JointUnits().size();
  const std::size_t subjects = AlgorithmCount + 1 + joint;
  const std::size_t pick = data[0] % subjects;
  const AlgorithmSet members = pick < AlgorithmCount ? engines::All()[pick].members
                               : pick == AlgorithmCount
                                   ? AlgorithmSet{Algorithm::Whirlpool}
                                   : engines::JointUnits()[pick - AlgorithmCount - 1].members;
  const auto& choices = ChoicesFor(members);
  const ScopedPaths paths(choices[data[0] / subjects % choices.size()].Features);
  ++data;
  --size;
  bool matches = true;
  if (pick < AlgorithmCount) {
    matches = EngineMatches(engines::All()[pick], data, size);
  } else if (pick == AlgorithmCount) {
    matches = WhirlpoolInBitPiecesMatches(data, size);
  } else {
    matches = EngineMatches(engines::JointUnits()[pick - AlgorithmCount - 1], data, size);
  }
  if (!matches) std::abort();
  return 0;
}
