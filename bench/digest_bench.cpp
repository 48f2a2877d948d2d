// Throughput of every engine's Add and of every joint unit over buffers of
// the job's chunk size, with OpenSSL's, zlib's and libxxhash's implementations of the same
// algorithms as rows beside ours, and each joint unit's members one after another beside the unit.
// The path each engine and each joint unit takes on this processor heads the output.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <xxhash.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digest/blake3.h"
#include "digest/engine.h"
#include "digest/paths/path_table.h"
#include "job/engine_units.h"
#include "job/hash_job.h"

namespace {

constexpr std::uint32_t kBufferSize = ChunkSize;

const std::vector<std::uint8_t>& Buffer() {
  static const std::vector<std::uint8_t> buffer = [] {
    std::vector<std::uint8_t> bytes(kBufferSize);
    std::mt19937_64 rng(1);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
  }();
  return buffer;
}

// Runs add(buffer, size) once per iteration and reports bytes per second.
template <typename Add>
void Measure(benchmark::State& state, Add add) {
  const auto& buffer = Buffer();
  for (auto _ : state) {
    add(buffer.data(), kBufferSize);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBufferSize);
}

template <Algorithm A>
void Ours(benchmark::State& state) {
  typename Engine<A>::Context ctx;
  StartEngine<A>(ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { Engine<A>::Add(ctx, p, n); });
  benchmark::DoNotOptimize(ctx);
}

EngineContexts StartedContexts(AlgorithmSet members) {
  EngineContexts contexts;
  ForEachAlgorithm([&](auto a) {
    if (members.Has(a())) StartEngine<a()>(contexts.Of<a()>());
  });
  return contexts;
}

// The members of a joint unit together.
void OursJoint(benchmark::State& state, const EngineUnit& unit) {
  EngineContexts contexts = StartedContexts(unit.Members);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { unit.Add(contexts, p, n); });
}

// The same members one after another, each through its own Add.
void OursOneByOne(benchmark::State& state, AlgorithmSet members) {
  EngineContexts contexts = StartedContexts(members);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) {
    ForEachAlgorithm([&](auto a) {
      if (members.Has(a())) Engine<a()>::Add(contexts.Of<a()>(), p, n);
    });
  });
}

// The buffer as the pieces a big file is hashed in apart: runs of 256 KiB
// (which stay in a core's own cache) hashed into subtrees, merged in order.
void OursBlake3Runs(benchmark::State& state) {
  constexpr std::uint64_t kRunChunks = 256;
  Blake3Context ctx;
  Blake3Start(ctx, Blake3HashMode(), 32);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) {
    for (std::uint64_t done = 0; done < n / kBlake3ChunkBytes; done += kRunChunks) {
      Blake3Run run;
      Blake3HashRun(ctx.Mode, ctx.Chunks, p + done * kBlake3ChunkBytes, kRunChunks, run);
      Blake3AddRun(ctx, run);
    }
  });
  benchmark::DoNotOptimize(ctx);
}

void ZlibCrc32(benchmark::State& state) {
  uLong crc = crc32(0L, Z_NULL, 0);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { crc = crc32(crc, p, n); });
  benchmark::DoNotOptimize(crc);
}

// libxxhash's streaming functions for one of the XXH family.
template <typename State, State* (*Create)(), XXH_errorcode (*Free)(State*), auto Reset,
          auto Update>
void LibXxhash(benchmark::State& state) {
  State* ctx = Create();
  Reset(ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { Update(ctx, p, n); });
  Free(ctx);
}

XXH_errorcode Xxh32Reset(XXH32_state_t* ctx) { return XXH32_reset(ctx, 0); }
XXH_errorcode Xxh64Reset(XXH64_state_t* ctx) { return XXH64_reset(ctx, 0); }

// The peer of each of the XXH family, by its algorithm.
void (*LibXxhashOf(Algorithm a))(benchmark::State&) {
  switch (a) {
    case Algorithm::Xxh32:
      return LibXxhash<XXH32_state_t, XXH32_createState, XXH32_freeState, Xxh32Reset, XXH32_update>;
    case Algorithm::Xxh64:
      return LibXxhash<XXH64_state_t, XXH64_createState, XXH64_freeState, Xxh64Reset, XXH64_update>;
    case Algorithm::Xxh3:
      return LibXxhash<XXH3_state_t, XXH3_createState, XXH3_freeState, XXH3_64bits_reset,
                       XXH3_64bits_update>;
    case Algorithm::Xxh128:
      return LibXxhash<XXH3_state_t, XXH3_createState, XXH3_freeState, XXH3_128bits_reset,
                       XXH3_128bits_update>;
    default:
      return nullptr;
  }
}

// OpenSSL's digest of the first of names it knows, or null.
EVP_MD* OpenSslDigest(const std::vector<std::string>& names) {
  static const bool providers = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                                OSSL_PROVIDER_load(nullptr, "default") != nullptr;
  EVP_MD* md = nullptr;
  for (const std::string& name : names) {
    if (providers && md == nullptr) md = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
  }
  return md;
}

void OpenSsl(benchmark::State& state, const std::vector<std::string>& names) {
  EVP_MD* md = OpenSslDigest(names);
  if (md == nullptr) {
    state.SkipWithError("OpenSSL lacks this digest");
    return;
  }
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, md, nullptr);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { EVP_DigestUpdate(ctx, p, n); });
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
}

// Ours beside the peer for every algorithm that has one in a library here,
// then every joint unit.
void RegisterAll() {
  ForEachAlgorithm([](auto a) {
    const AlgorithmInfo& info = InfoOf(a());
    const std::string caption(info.Caption);
    benchmark::RegisterBenchmark(("Ours/" + caption).c_str(), Ours<a()>);
    if (a() == Algorithm::Crc32) {
      benchmark::RegisterBenchmark(("Zlib/" + caption).c_str(), ZlibCrc32);
    } else if (const auto peer = LibXxhashOf(a())) {
      benchmark::RegisterBenchmark(("LibXxhash/" + caption).c_str(), peer);
    } else {
      // OpenSSL knows each it has by the tag checksum files use, or another spelling.
      std::vector<std::string> names = {std::string(info.Tag)};
      for (std::string_view spelling : info.OtherSpellings) {
        if (!spelling.empty()) names.emplace_back(spelling);
      }
      if (EVP_MD* md = OpenSslDigest(names)) {
        EVP_MD_free(md);
        benchmark::RegisterBenchmark(("OpenSsl/" + caption).c_str(), OpenSsl, names);
      }
    }
    benchmark::AddCustomContext("path " + caption, std::string(PathName(PathOf(a()))));
  });
  benchmark::RegisterBenchmark("Ours/BLAKE3 in runs of 256 KiB", OursBlake3Runs);
  for (const EngineUnit& unit : JointUnits()) {
    const std::string name = NameOf(unit.Members);
    benchmark::RegisterBenchmark(("OursJoint/" + name).c_str(), OursJoint, unit);
    benchmark::RegisterBenchmark(("OursOneByOne/" + name).c_str(), OursOneByOne, unit.Members);
    benchmark::AddCustomContext("joint " + name, std::string(PathName(UnitPath(unit.Members))));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
