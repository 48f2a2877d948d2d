// Throughput of every engine's Add and of every joint unit over buffers of
// the job's chunk size, with OpenSSL's and zlib's implementations of the same algorithms
// as rows beside ours, and each joint unit's members one after another
// beside the unit. The path each engine and each joint unit takes on this
// processor heads the output.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

void ZlibCrc32(benchmark::State& state) {
  uLong crc = crc32(0L, Z_NULL, 0);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { crc = crc32(crc, p, n); });
  benchmark::DoNotOptimize(crc);
}

// OpenSSL's digest of the first of names it knows.
void OpenSsl(benchmark::State& state, const std::vector<std::string>& names) {
  static const bool providers = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                                OSSL_PROVIDER_load(nullptr, "default") != nullptr;
  EVP_MD* md = nullptr;
  for (const std::string& name : names) {
    if (providers && md == nullptr) md = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
  }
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

// Ours beside the peer for every algorithm, then every joint unit.
void RegisterAll() {
  ForEachAlgorithm([](auto a) {
    const AlgorithmInfo& info = InfoOf(a());
    const std::string caption(info.Caption);
    benchmark::RegisterBenchmark(("Ours/" + caption).c_str(), Ours<a()>);
    if (a() == Algorithm::Crc32) {
      benchmark::RegisterBenchmark(("Zlib/" + caption).c_str(), ZlibCrc32);
    } else {
      // OpenSSL knows each by the tag checksum files use, or another spelling.
      std::vector<std::string> names = {std::string(info.Tag)};
      for (std::string_view spelling : info.OtherSpellings) {
        if (!spelling.empty()) names.emplace_back(spelling);
      }
      benchmark::RegisterBenchmark(("OpenSsl/" + caption).c_str(), OpenSsl, names);
    }
    benchmark::AddCustomContext("path " + caption, std::string(PathName(PathOf(a()))));
  });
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
