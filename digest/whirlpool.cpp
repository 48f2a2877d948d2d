#include "digest/whirlpool.h"
// Placeholder until the engine lands.
constexpr WhirlpoolTable T0{}, T1{}, T2{}, T3{}, T4{}, T5{}, T6{}, T7{};
constexpr std::array<std::uint64_t, 11> RoundConstants{};
void WhirlpoolStart(WhirlpoolContext&) {}
void WhirlpoolAdd(const void*, std::uint32_t, WhirlpoolContext&) {}
void WhirlpoolFinish(WhirlpoolContext&, std::uint8_t*) {}
void WhirlpoolCompress(WhirlpoolContext&) {}
