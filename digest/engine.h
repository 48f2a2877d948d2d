#pragma once

// Every algorithm behind one shape, so that the job, the tests, the bench
// and the fuzz targets can drive any of them without knowing its own
// signatures (argument orders, WHIRLPOOL's counting in bits, the SHA-2 front
// chosen by size). Engine<A> has:
//   Context                    a plain record, owned and placed by the caller
//   Start(ctx)                 or, where a run may set something of the
//   Start(ctx, settings)       engine (a value's length), this one
//   Add(ctx, data, length)     any number of bytes, in pieces of any size
//   Finish(ctx, out)           writes the value's bytes (the settings' length,
//                              or the table's), in the order the standard
//                              prints them (CRC-32: its value, most
//                              significant byte first)
// StartEngine starts any of them alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "digest/algorithms.h"
#include "digest/blake2.h"
#include "digest/blake3.h"
#include "digest/cksum.h"
#include "digest/crc32.h"
#include "digest/crc32c_crc64nvme.h"
#include "digest/kernels/byte_order.h"
#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha2.h"
#include "digest/sha3.h"
#include "digest/sm3.h"
#include "digest/whirlpool.h"
#include "digest/xxhash.h"

// What a run asks of its engines beyond which algorithms: the length of each
// value that may have another (from -l, or a checksum line's length), and
// BLAKE3's mode (the plain hash, unless --keyed or --derive-key asks for
// another).
class EngineSettings {
 public:
  // A's value length in bytes: the table's default unless set.
  constexpr std::uint32_t OutputBytes(Algorithm a) const {
    const std::uint32_t bytes = bytes_[IndexOf(a)];
    return bytes != 0 ? bytes : InfoOf(a).Length.Default;
  }
  // bytes: a length the table allows A (Length.Allows).
  constexpr void SetOutputBytes(Algorithm a, std::uint32_t bytes) { bytes_[IndexOf(a)] = bytes; }
  // Whether A's length was set, the default's own included.
  constexpr bool LengthSet(Algorithm a) const { return bytes_[IndexOf(a)] != 0; }
  constexpr const Blake3Mode& Blake3() const { return blake3_; }
  constexpr void SetBlake3(const Blake3Mode& mode) { blake3_ = mode; }
  constexpr bool operator==(const EngineSettings&) const = default;

 private:
  std::array<std::uint32_t, AlgorithmCount> bytes_{};  // 0: the default
  Blake3Mode blake3_ = Blake3HashMode();
};

template <Algorithm A>
struct Engine;

template <>
struct Engine<Algorithm::Crc32> {
  // The running value is itself the checksum: there is nothing else to keep.
  struct Context {
    std::uint32_t Value;
  };
  static void Start(Context& ctx) { ctx.Value = 0; }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    ctx.Value = Crc32Add(ctx.Value, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { byte_order::StoreBig(out, &ctx.Value, 1); }
};

template <>
struct Engine<Algorithm::Md5> {
  using Context = Md5Context;
  static void Start(Context& ctx) { Md5Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Md5Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Md5Finish(out, ctx); }
};

template <>
struct Engine<Algorithm::Sha1> {
  using Context = Sha1Context;
  static void Start(Context& ctx) { Sha1Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Sha1Add(data, length, ctx);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Sha1Finish(out, ctx); }
};

// SHA-224 to SHA-512 through the SHA-2 front, which takes the size in bits.
template <Algorithm A>
struct Sha2Engine {
  using Context = Sha2Context;
  static constexpr std::int32_t kBits = static_cast<std::int32_t>(8 * InfoOf(A).Length.Default);
  static void Start(Context& ctx) { Sha2Start(kBits, ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Sha2Add(data, length, ctx);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Sha2Finish(out, ctx); }
};
template <>
struct Engine<Algorithm::Sha224> : Sha2Engine<Algorithm::Sha224> {};
template <>
struct Engine<Algorithm::Sha256> : Sha2Engine<Algorithm::Sha256> {};
template <>
struct Engine<Algorithm::Sha384> : Sha2Engine<Algorithm::Sha384> {};
template <>
struct Engine<Algorithm::Sha512> : Sha2Engine<Algorithm::Sha512> {};

template <>
struct Engine<Algorithm::Ripemd160> {
  using Context = Ripemd160Context;
  static void Start(Context& ctx) { Ripemd160Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Ripemd160Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Ripemd160Finish(out, ctx); }
};

template <>
struct Engine<Algorithm::Whirlpool> {
  using Context = WhirlpoolContext;
  static void Start(Context& ctx) { WhirlpoolStart(ctx); }
  // WHIRLPOOL counts bits in 32 bits: bytes go in pieces whose bit count fits.
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    constexpr std::uint32_t kMostBytes = 1u << 28;
    for (; length > kMostBytes; data += kMostBytes, length -= kMostBytes)
      WhirlpoolAdd(data, 8 * kMostBytes, ctx);
    WhirlpoolAdd(data, 8 * length, ctx);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { WhirlpoolFinish(ctx, out); }
};

// The sponges of FIPS 202 share one context and its Add and Finish; Finish
// writes as many bytes as Start was given.
struct SpongeEngine {
  using Context = Sha3Context;
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Sha3Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Sha3Finish(ctx, out); }
};

template <Algorithm A>
struct Sha3Engine : SpongeEngine {
  static void Start(Context& ctx) { Sha3Start(ctx, InfoOf(A).Length.Default); }
};
template <>
struct Engine<Algorithm::Sha3_224> : Sha3Engine<Algorithm::Sha3_224> {};
template <>
struct Engine<Algorithm::Sha3_256> : Sha3Engine<Algorithm::Sha3_256> {};
template <>
struct Engine<Algorithm::Sha3_384> : Sha3Engine<Algorithm::Sha3_384> {};
template <>
struct Engine<Algorithm::Sha3_512> : Sha3Engine<Algorithm::Sha3_512> {};

// SHAKE128 and SHAKE256, as long as the run asks.
template <Algorithm A, void (*StartWith)(Sha3Context&, std::uint32_t)>
struct ShakeEngine : SpongeEngine {
  static void Start(Context& ctx, const EngineSettings& settings) {
    StartWith(ctx, settings.OutputBytes(A));
  }
};
template <>
struct Engine<Algorithm::Shake128> : ShakeEngine<Algorithm::Shake128, Shake128Start> {};
template <>
struct Engine<Algorithm::Shake256> : ShakeEngine<Algorithm::Shake256, Shake256Start> {};

template <>
struct Engine<Algorithm::Sm3> {
  using Context = Sm3Context;
  static void Start(Context& ctx) { Sm3Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Sm3Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Sm3Finish(ctx, out); }
};

template <>
struct Engine<Algorithm::Xxh32> {
  using Context = Xxh32Context;
  static void Start(Context& ctx) { Xxh32Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Xxh32Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) {
    const std::uint32_t value = Xxh32Finish(ctx);
    byte_order::StoreBig(out, &value, 1);
  }
};

template <>
struct Engine<Algorithm::Xxh64> {
  using Context = Xxh64Context;
  static void Start(Context& ctx) { Xxh64Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Xxh64Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) {
    const std::uint64_t value = Xxh64Finish(ctx);
    byte_order::StoreBig(out, &value, 1);
  }
};

// XXH3-64 and XXH3-128 share their context and differ in the finish.
struct Xxh3Engine {
  using Context = Xxh3Context;
  static void Start(Context& ctx) { Xxh3Start(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Xxh3Add(ctx, data, length);
  }
};
template <>
struct Engine<Algorithm::Xxh3> : Xxh3Engine {
  static void Finish(Context& ctx, std::uint8_t* out) {
    const std::uint64_t value = Xxh3Finish64(ctx);
    byte_order::StoreBig(out, &value, 1);
  }
};
template <>
struct Engine<Algorithm::Xxh128> : Xxh3Engine {
  // The high half first, as xxhsum writes the value.
  static void Finish(Context& ctx, std::uint8_t* out) {
    const Xxh128Value value = Xxh3Finish128(ctx);
    const std::uint64_t words[2] = {value.High, value.Low};
    byte_order::StoreBig(out, words, 2);
  }
};

// A CRC whose running value is itself the checksum, written most
// significant byte first.
template <typename Word, Word (*AddBytes)(Word, const void*, std::uint32_t)>
struct RunningCrcEngine {
  struct Context {
    Word Value;
  };
  static void Start(Context& ctx) { ctx.Value = 0; }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    ctx.Value = AddBytes(ctx.Value, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { byte_order::StoreBig(out, &ctx.Value, 1); }
};
template <>
struct Engine<Algorithm::Crc32c> : RunningCrcEngine<std::uint32_t, Crc32cAdd> {};
template <>
struct Engine<Algorithm::Crc64Nvme> : RunningCrcEngine<std::uint64_t, Crc64NvmeAdd> {};

// cksum's sums write their sum and the input's length (CksumValue).
template <typename Ctx, void (*StartSum)(Ctx&), void (*AddSum)(Ctx&, const void*, std::uint32_t),
          auto FinishSum>
struct CksumEngine {
  using Context = Ctx;
  static void Start(Context& ctx) { StartSum(ctx); }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    AddSum(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) {
    StoreCksumValue(out, {FinishSum(ctx), ctx.Length});
  }
};
template <>
struct Engine<Algorithm::CksumCrc>
    : CksumEngine<CksumCrcContext, CksumCrcStart, CksumCrcAdd, CksumCrcFinish> {};
template <>
struct Engine<Algorithm::SysvSum>
    : CksumEngine<SysvSumContext, SysvSumStart, SysvSumAdd, SysvSumFinish> {};
template <>
struct Engine<Algorithm::BsdSum>
    : CksumEngine<BsdSumContext, BsdSumStart, BsdSumAdd, BsdSumFinish> {};

template <>
struct Engine<Algorithm::Blake3> {
  using Context = Blake3Context;
  static void Start(Context& ctx, const EngineSettings& settings) {
    Blake3Start(ctx, settings.Blake3(), settings.OutputBytes(Algorithm::Blake3));
  }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    Blake3Add(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { Blake3Finish(ctx, out); }
};
// BLAKE2b and BLAKE2s, each to the length the settings give it.
template <Algorithm A, typename C, void (*StartFront)(C&, std::uint32_t),
          void (*AddFront)(C&, const void*, std::uint32_t), void (*FinishFront)(C&, std::uint8_t*)>
struct Blake2Engine {
  using Context = C;
  static void Start(Context& ctx, const EngineSettings& settings) {
    StartFront(ctx, settings.OutputBytes(A));
  }
  static void Add(Context& ctx, const std::uint8_t* data, std::uint32_t length) {
    AddFront(ctx, data, length);
  }
  static void Finish(Context& ctx, std::uint8_t* out) { FinishFront(ctx, out); }
};
template <>
struct Engine<Algorithm::Blake2b>
    : Blake2Engine<Algorithm::Blake2b, Blake2bContext, Blake2bStart, Blake2bAdd, Blake2bFinish> {};
template <>
struct Engine<Algorithm::Blake2s>
    : Blake2Engine<Algorithm::Blake2s, Blake2sContext, Blake2sStart, Blake2sAdd, Blake2sFinish> {};

// Whether E's Start takes the run's settings.
template <typename E>
concept TakesSettings = requires(typename E::Context& ctx, const EngineSettings& settings) {
  E::Start(ctx, settings);
};

template <typename E>
concept DigestEngine = requires(typename E::Context& ctx, const std::uint8_t* data,
                                std::uint32_t length, std::uint8_t* out) {
  requires std::is_trivial_v<typename E::Context>;
  requires TakesSettings<E> || requires { E::Start(ctx); };
  E::Add(ctx, data, length);
  E::Finish(ctx, out);
};

// Starts A's engine; settings matter to engines whose value length varies.
template <Algorithm A>
void StartEngine(typename Engine<A>::Context& ctx, const EngineSettings& settings = {}) {
  if constexpr (TakesSettings<Engine<A>>) {
    Engine<A>::Start(ctx, settings);
  } else {
    Engine<A>::Start(ctx);
  }
}

// Calls visit(std::integral_constant<Algorithm, A>{}) for every algorithm, in
// the table's order.
template <typename Visit>
constexpr void ForEachAlgorithm(Visit&& visit) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (visit(std::integral_constant<Algorithm, Algorithms[I].Id>{}), ...);
  }
  (std::make_index_sequence<AlgorithmCount>{});
}

// Every algorithm has an engine, and one whose length varies takes it from
// the settings.
static_assert([] {
  bool all = true;
  ForEachAlgorithm([&](auto a) {
    all = all && DigestEngine<Engine<a()>> &&
          TakesSettings<Engine<a()>> == InfoOf(a()).Length.Variable();
  });
  return all;
}());

// One context of every algorithm, side by side: plain data, as the engines'
// own contexts are.
class EngineContexts {
 public:
  template <Algorithm A>
  typename Engine<A>::Context& Of() {
    return std::get<IndexOf(A)>(contexts_);
  }

 private:
  template <typename Indices>
  struct Tuple;
  template <std::size_t... I>
  struct Tuple<std::index_sequence<I...>> {
    using Type = std::tuple<typename Engine<Algorithms[I].Id>::Context...>;
  };
  typename Tuple<std::make_index_sequence<AlgorithmCount>>::Type contexts_;
};

// Calls visit(std::integral_constant<Algorithm, A>{}) for the algorithm A
// that equals algorithm: the way from a value known at run time to Engine<A>.
template <typename Visit>
constexpr void WithEngine(Algorithm algorithm, Visit&& visit) {
  ForEachAlgorithm([&](auto a) {
    if (a() == algorithm) visit(a);
  });
}
