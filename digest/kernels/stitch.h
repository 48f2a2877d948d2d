#pragma once

// Several compressions over the same bytes in one instruction stream. Each
// compression is a lane whose steps form one dependency chain, which alone
// leaves most of the core's units waiting. Writing the steps of several
// lanes in turn puts their chains side by side in the processor's window.
// The order is chosen here, step by step; the files that stitch lanes are
// compiled with their compiler's instruction scheduler held back
// (digest/CMakeLists.txt), so the order written is the order run.
// Internal to the digest library.
//
// A lane provides:
//   kStepsPerPiece   how many of its steps one 64-byte piece takes
//   Begin(piece)     before the steps of each piece
//   Step<I>()        step I of the piece, I from 0 to kStepsPerPiece - 1
//   End()            after them
// A lane whose block is longer than a piece keeps count of the pieces itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

namespace stitch {

inline constexpr std::size_t kPieceBytes = 64;

// Calls f(std::integral_constant<int, i>{}) for i from 0 to N - 1, written
// out at compile time: a lane's arrays are then only ever indexed by
// constants, which lets every compiler keep them in registers.
template <int N, typename F>
[[gnu::always_inline]] inline void Unrolled(F f) {
  [&]<int... I>(std::integer_sequence<int, I...>) { (f(std::integral_constant<int, I>{}), ...); }
  (std::make_integer_sequence<int, N>{});
}

struct Slot {
  std::size_t lane;
  int step;
};

// The order of all steps of one piece: each next slot goes to the lane that
// is least far through its own steps, so every lane advances evenly from the
// first slot to the last and no stretch holds one chain alone.
template <int... StepsPerPiece>
constexpr auto Order() {
  constexpr std::size_t kLanes = sizeof...(StepsPerPiece);
  constexpr int kSteps[kLanes] = {StepsPerPiece...};
  std::array<Slot, static_cast<std::size_t>((StepsPerPiece + ...))> order{};
  int done[kLanes] = {};
  for (Slot& slot : order) {
    std::size_t pick = kLanes;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      if (done[lane] == kSteps[lane]) continue;
      // A lane's next step lies (2 done + 1) / (2 steps) of the way through.
      if (pick == kLanes ||
          (2 * done[lane] + 1) * kSteps[pick] < (2 * done[pick] + 1) * kSteps[lane]) {
        pick = lane;
      }
    }
    slot = {pick, done[pick]++};
  }
  return order;
}

template <typename... Lanes>
struct Piece {
  static constexpr auto kOrder = Order<Lanes::kStepsPerPiece...>();

  template <std::size_t... I>
  [[gnu::always_inline]] static void Steps(std::index_sequence<I...>, Lanes&... lanes) {
    auto all = std::tie(lanes...);
    // A braced list runs its elements in order, as a fold would, without
    // nesting one expression per step.
    [[maybe_unused]] const int steps[] = {
        (std::get<kOrder[I].lane>(all).template Step<kOrder[I].step>(), 0)...};
  }

  [[gnu::always_inline]] static void Run(const std::uint8_t* piece, Lanes&... lanes) {
    (lanes.Begin(piece), ...);
    Steps(std::make_index_sequence<kOrder.size()>{}, lanes...);
    (lanes.End(), ...);
  }
};

// Every lane over count pieces of 64 bytes, at any address.
template <typename... Lanes>
[[gnu::always_inline]] inline void Run(const std::uint8_t* pieces, std::size_t count,
                                       Lanes&... lanes) {
  for (; count != 0; --count, pieces += kPieceBytes) Piece<Lanes...>::Run(pieces, lanes...);
}

}  // namespace stitch
