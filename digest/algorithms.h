#pragma once

// The nine algorithms the program offers, and everything the rest of the
// program says about one by name: what the result list calls it, how
// checksum files tag it, the option that chooses it and the checksum files
// that are known to hold its values. The order is the result list's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

enum class Algorithm : std::uint8_t {
  Crc32,
  Md5,
  Sha1,
  Sha224,
  Sha256,
  Sha384,
  Sha512,
  Ripemd160,
  Whirlpool,
};

inline constexpr int AlgorithmCount = 9;

struct AlgorithmInfo {
  Algorithm Id;
  std::string_view Caption;  // as the result list and the value block show it
  // As BSD-style checksum lines and GNU `--tag` write it: "SHA256 (name) = hex".
  std::string_view Tag;
  // Further names other tools write in tag lines, or people type.
  std::array<std::string_view, 3> OtherSpellings;
  std::uint32_t DigestBytes;
  std::string_view OptionName;  // "sha256": the option --sha256, and in -a lists
  // Checksum files that hold this algorithm's values: a whole file name
  // ("SHA256SUMS") or a name ending (".sha256").
  std::array<std::string_view, 2> ChecksumFileNames;
};

// One algorithm a line reads as a table.
// clang-format off
inline constexpr std::array<AlgorithmInfo, AlgorithmCount> Algorithms = {{
    {Algorithm::Crc32,     "CRC32",      "CRC32",     {"CRC-32", "CRC"},                     4,  "crc32",     {".sfv", ".crc32"}},
    {Algorithm::Md5,       "MD5",        "MD5",       {"MD-5"},                              16, "md5",       {"MD5SUMS", ".md5"}},
    {Algorithm::Sha1,      "SHA-1",      "SHA1",      {"SHA-1", "SHA"},                      20, "sha1",      {"SHA1SUMS", ".sha1"}},
    {Algorithm::Sha224,    "SHA-224",    "SHA224",    {"SHA-224", "SHA2-224"},               28, "sha224",    {"SHA224SUMS", ".sha224"}},
    {Algorithm::Sha256,    "SHA-256",    "SHA256",    {"SHA-256", "SHA2-256"},               32, "sha256",    {"SHA256SUMS", ".sha256"}},
    {Algorithm::Sha384,    "SHA-384",    "SHA384",    {"SHA-384", "SHA2-384"},               48, "sha384",    {"SHA384SUMS", ".sha384"}},
    {Algorithm::Sha512,    "SHA-512",    "SHA512",    {"SHA-512", "SHA2-512"},               64, "sha512",    {"SHA512SUMS", ".sha512"}},
    {Algorithm::Ripemd160, "RIPEMD-160", "RMD160",    {"RIPEMD-160", "RIPEMD160", "RMD-160"}, 20, "ripemd160", {"RMD160SUMS", ".rmd160"}},
    {Algorithm::Whirlpool, "WHIRLPOOL",  "WHIRLPOOL", {"WHIRLPOOL-512"},                     64, "whirlpool", {"WHIRLPOOLSUMS", ".whirlpool"}},
}};
// clang-format on

constexpr std::size_t IndexOf(Algorithm algorithm) { return static_cast<std::size_t>(algorithm); }

constexpr const AlgorithmInfo& InfoOf(Algorithm algorithm) {
  return Algorithms[IndexOf(algorithm)];
}

// The table's rows stand at their own index, so InfoOf is a plain lookup.
static_assert([] {
  for (std::size_t i = 0; i < Algorithms.size(); ++i) {
    if (IndexOf(Algorithms[i].Id) != i) return false;
  }
  return true;
}());

// The longest digest any algorithm writes.
inline constexpr std::uint32_t MaxDigestBytes = [] {
  std::uint32_t most = 0;
  for (const AlgorithmInfo& info : Algorithms)
    most = info.DigestBytes > most ? info.DigestBytes : most;
  return most;
}();

// A choice of algorithms, as a set of bits in the table's order.
class AlgorithmSet {
 public:
  constexpr AlgorithmSet() = default;
  constexpr AlgorithmSet(std::initializer_list<Algorithm> algorithms) {
    for (Algorithm a : algorithms) Add(a);
  }
  static constexpr AlgorithmSet All() { return AlgorithmSet((1u << AlgorithmCount) - 1); }

  constexpr void Add(Algorithm a) { bits_ |= Bit(a); }
  constexpr bool Has(Algorithm a) const { return (bits_ & Bit(a)) != 0; }
  constexpr bool Contains(AlgorithmSet other) const { return (bits_ & other.bits_) == other.bits_; }
  constexpr bool Overlaps(AlgorithmSet other) const { return (bits_ & other.bits_) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr int Count() const { return __builtin_popcount(bits_); }
  constexpr AlgorithmSet operator|(AlgorithmSet other) const {
    return AlgorithmSet(bits_ | other.bits_);
  }
  constexpr AlgorithmSet operator&(AlgorithmSet other) const {
    return AlgorithmSet(bits_ & other.bits_);
  }
  constexpr bool operator==(const AlgorithmSet&) const = default;

 private:
  constexpr explicit AlgorithmSet(unsigned bits) : bits_(bits) {}
  static constexpr unsigned Bit(Algorithm a) { return 1u << IndexOf(a); }
  unsigned bits_ = 0;
};

// The algorithms whose values are written in `digits` hexadecimal digits.
constexpr AlgorithmSet WithValueDigits(std::size_t digits) {
  AlgorithmSet fitting;
  for (const AlgorithmInfo& info : Algorithms) {
    if (2 * std::size_t{info.DigestBytes} == digits) fitting.Add(info.Id);
  }
  return fitting;
}
