#include "digest/kernels/keccak_blocks.h"

#include <bit>

#include "digest/kernels/keccak_permutation.h"

namespace {

struct WordOps {
  using Lane = std::uint64_t;
  // General registers (16 on x86-64, 31 on 64-bit ARM) are too few for 25
  // lanes and their temporaries.
  static constexpr bool kStateInRegisters = false;
  static Lane Xor5(Lane a, Lane b, Lane c, Lane d, Lane e) { return a ^ b ^ c ^ d ^ e; }
  static Lane ThetaD(Lane left, Lane right) { return left ^ std::rotl(right, 1); }
  template <int N>
  static Lane XorRotl(Lane lane, Lane d) {
    return std::rotl(lane ^ d, N);
  }
  static Lane Chi(Lane a, Lane b, Lane c) { return a ^ (~b & c); }
  static Lane XorConstant(Lane lane, std::uint64_t word) { return lane ^ word; }
  static Lane FromWord(std::uint64_t word) { return word; }
  static std::uint64_t ToWord(Lane lane) { return lane; }
};

}  // namespace

[[gnu::flatten]] void KeccakAbsorbPortable(KeccakState& state, const std::uint8_t* blocks,
                                           std::size_t count, std::uint32_t rateBytes) {
  keccak::Absorb<WordOps>(state, blocks, count, rateBytes);
}
