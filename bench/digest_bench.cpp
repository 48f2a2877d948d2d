// Throughput of every engine's Add over 4 MiB buffers, with OpenSSL's and
// zlib's implementations of the same algorithms as rows beside ours.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "digest/crc32.h"
#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha2.h"
#include "digest/whirlpool.h"

namespace {

constexpr std::uint32_t kBufferSize = 4u << 20;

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

void Ours_CRC32(benchmark::State& state) {
  std::uint32_t crc = 0;
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { crc = Crc32Add(crc, p, n); });
  benchmark::DoNotOptimize(crc);
}

void Ours_MD5(benchmark::State& state) {
  Md5Context ctx;
  Md5Start(ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { Md5Add(ctx, p, n); });
}

void Ours_SHA1(benchmark::State& state) {
  Sha1Context ctx;
  Sha1Start(ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { Sha1Add(p, n, ctx); });
}

void Ours_SHA2(benchmark::State& state) {
  Sha2Context ctx;
  Sha2Start(static_cast<std::int32_t>(state.range(0)), ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { Sha2Add(p, n, ctx); });
}

// SHA-224 and SHA-256 of the same bytes, as the job feeds them; compare
// with the OpenSSL SHA224 and SHA256 rows together.
void Ours_SHA224And256Pair(benchmark::State& state) {
  Sha2Context sha224, sha256;
  Sha2Start(224, sha224);
  Sha2Start(256, sha256);
  Measure(state,
          [&](const std::uint8_t* p, std::uint32_t n) { Sha2AddPair(p, n, sha224, sha256); });
}

// SHA-384 and SHA-512 of the same bytes, as the job feeds them; compare
// with the OpenSSL SHA384 and SHA512 rows together.
void Ours_SHA384And512Pair(benchmark::State& state) {
  Sha2Context sha384, sha512;
  Sha2Start(384, sha384);
  Sha2Start(512, sha512);
  Measure(state,
          [&](const std::uint8_t* p, std::uint32_t n) { Sha2AddPair(p, n, sha384, sha512); });
}

void Ours_RIPEMD160(benchmark::State& state) {
  Ripemd160Context ctx;
  Ripemd160Start(ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { Ripemd160Add(ctx, p, n); });
}

void Ours_WHIRLPOOL(benchmark::State& state) {
  WhirlpoolContext ctx;
  WhirlpoolStart(ctx);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { WhirlpoolAdd(p, n * 8, ctx); });
}

void Zlib_CRC32(benchmark::State& state) {
  uLong crc = crc32(0L, Z_NULL, 0);
  Measure(state, [&](const std::uint8_t* p, std::uint32_t n) { crc = crc32(crc, p, n); });
  benchmark::DoNotOptimize(crc);
}

void OpenSsl(benchmark::State& state, const char* name) {
  static const bool providers = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                                OSSL_PROVIDER_load(nullptr, "default") != nullptr;
  EVP_MD* md = providers ? EVP_MD_fetch(nullptr, name, nullptr) : nullptr;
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

}  // namespace

BENCHMARK(Ours_CRC32);
BENCHMARK(Zlib_CRC32);
BENCHMARK(Ours_MD5);
BENCHMARK_CAPTURE(OpenSsl, MD5, "MD5");
BENCHMARK(Ours_SHA1);
BENCHMARK_CAPTURE(OpenSsl, SHA1, "SHA1");
BENCHMARK(Ours_SHA2)->Arg(224)->Arg(256)->Arg(384)->Arg(512);
BENCHMARK_CAPTURE(OpenSsl, SHA224, "SHA224");
BENCHMARK_CAPTURE(OpenSsl, SHA256, "SHA256");
BENCHMARK(Ours_SHA224And256Pair);
BENCHMARK_CAPTURE(OpenSsl, SHA384, "SHA384");
BENCHMARK_CAPTURE(OpenSsl, SHA512, "SHA512");
BENCHMARK(Ours_SHA384And512Pair);
BENCHMARK(Ours_RIPEMD160);
BENCHMARK_CAPTURE(OpenSsl, RIPEMD160, "RIPEMD160");
BENCHMARK(Ours_WHIRLPOOL);
BENCHMARK_CAPTURE(OpenSsl, WHIRLPOOL, "WHIRLPOOL");

BENCHMARK_MAIN();
