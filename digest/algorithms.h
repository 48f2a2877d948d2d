#pragma once

// Every algorithm the program offers, and everything the rest of the
// program says about one by name: what the result list and the value block
// call it, whether the window shows it, how long its value is, how checksum
// files tag it, the option that chooses it and the checksum files that are
// known to hold its values. The window's nine come first, in its result
// list's order; the command line offers every row.
//
// Adding an algorithm: its enumerator and its row here, its engine
// (digest/engine.h) and its kernels in the path table
// (digest/paths/kernel_choices.h). Options, --help, --version, the
// checksum-file names and the reading of values by their length follow from
// the row.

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
  Sha3_224,
  Sha3_256,
  Sha3_384,
  Sha3_512,
  Shake128,
  Shake256,
  Sm3,
  Xxh32,
  Xxh64,
  Xxh3,
  Xxh128,
  Crc32c,
  Crc64Nvme,
  CksumCrc,
  SysvSum,
  BsdSum,
  Blake3,
  Blake2b,
  Blake2s,
};

inline constexpr int AlgorithmCount = 28;

// How many bytes of value an algorithm writes: Default unless -l (or a
// checksum line's length) asks for another within [Least, Most], in whole
// bytes. The three are equal where the length is fixed.
struct ValueLength {
  std::uint32_t Default;
  std::uint32_t Least;
  std::uint32_t Most;

  constexpr bool Variable() const { return Least != Most; }
  constexpr bool Allows(std::uint32_t bytes) const { return bytes >= Least && bytes <= Most; }
};

constexpr ValueLength Fixed(std::uint32_t bytes) { return {bytes, bytes, bytes}; }

// The words an engine's chaining state is kept in between blocks.
struct StateWords {
  std::uint32_t Count;
  std::uint32_t Bits;  // 32 or 64
};

struct AlgorithmInfo {
  Algorithm Id;
  std::string_view Caption;  // as the result list and the value block show it
  bool InWindow;             // one of the window's rows; else the command line's alone
  // As BSD-style checksum lines and GNU `--tag` write it: "SHA256 (name) = hex";
  // a variable length other than the default adds "-BITS" ("BLAKE2b-256").
  std::string_view Tag;
  // Further names other tools write in tag lines, or people type.
  std::array<std::string_view, 3> OtherSpellings;
  ValueLength Length;
  std::uint32_t BlockBytes;     // what one compression takes
  StateWords State;             // what it carries from block to block
  std::string_view OptionName;  // "sha256": the option --sha256, and in -a lists
  // Checksum files that hold this algorithm's values: a whole file name
  // ("SHA256SUMS") or a name ending (".sha256").
  std::array<std::string_view, 4> ChecksumFileNames;
  // Whether a value of the default length in a list that names no
  // algorithm may be this one's (not for outputs whose length is anyone's
  // choice, which would make every value ambiguous).
  bool GuessedByLength;
};

// One algorithm a line reads as a table.
// clang-format off
inline constexpr std::array<AlgorithmInfo, AlgorithmCount> Algorithms = {{
    {Algorithm::Crc32,     "CRC32",      true, "CRC32",     {"CRC-32", "CRC"},                      Fixed(4),  1,   {1, 32}, "crc32",     {".sfv", ".crc32"},              true},
    {Algorithm::Md5,       "MD5",        true, "MD5",       {"MD-5"},                               Fixed(16), 64,  {4, 32}, "md5",       {"MD5SUMS", ".md5"},             true},
    {Algorithm::Sha1,      "SHA-1",      true, "SHA1",      {"SHA-1", "SHA"},                       Fixed(20), 64,  {5, 32}, "sha1",      {"SHA1SUMS", ".sha1"},           true},
    {Algorithm::Sha224,    "SHA-224",    true, "SHA224",    {"SHA-224", "SHA2-224"},                Fixed(28), 64,  {8, 32}, "sha224",    {"SHA224SUMS", ".sha224"},       true},
    {Algorithm::Sha256,    "SHA-256",    true, "SHA256",    {"SHA-256", "SHA2-256"},                Fixed(32), 64,  {8, 32}, "sha256",    {"SHA256SUMS", ".sha256"},       true},
    {Algorithm::Sha384,    "SHA-384",    true, "SHA384",    {"SHA-384", "SHA2-384"},                Fixed(48), 128, {8, 64}, "sha384",    {"SHA384SUMS", ".sha384"},       true},
    {Algorithm::Sha512,    "SHA-512",    true, "SHA512",    {"SHA-512", "SHA2-512"},                Fixed(64), 128, {8, 64}, "sha512",    {"SHA512SUMS", ".sha512"},       true},
    {Algorithm::Ripemd160, "RIPEMD-160", true, "RMD160",    {"RIPEMD-160", "RIPEMD160", "RMD-160"}, Fixed(20), 64,  {5, 32}, "ripemd160", {"RMD160SUMS", ".rmd160"},       true},
    {Algorithm::Whirlpool, "WHIRLPOOL",  true, "WHIRLPOOL", {"WHIRLPOOL-512"},                      Fixed(64), 64,  {8, 64}, "whirlpool", {"WHIRLPOOLSUMS", ".whirlpool"}, true},
    {Algorithm::Sha3_224,  "SHA3-224",   false, "SHA3-224", {"SHA3_224"},                           Fixed(28), 144, {25, 64}, "sha3-224", {"SHA3-224SUMS", ".sha3-224"},  true},
    {Algorithm::Sha3_256,  "SHA3-256",   false, "SHA3-256", {"SHA3_256"},                           Fixed(32), 136, {25, 64}, "sha3-256", {"SHA3-256SUMS", ".sha3-256"},  true},
    {Algorithm::Sha3_384,  "SHA3-384",   false, "SHA3-384", {"SHA3_384"},                           Fixed(48), 104, {25, 64}, "sha3-384", {"SHA3-384SUMS", ".sha3-384"},  true},
    {Algorithm::Sha3_512,  "SHA3-512",   false, "SHA3-512", {"SHA3_512"},                           Fixed(64), 72,  {25, 64}, "sha3-512", {"SHA3-512SUMS", ".sha3-512"},  true},
    // OpenSSL writes "SHAKE-128(name)= hex", of its own length.
    {Algorithm::Shake128,  "SHAKE128",   false, "SHAKE128", {"SHAKE-128"},                          {32, 1, 8192}, 168, {25, 64}, "shake128", {"SHAKE128SUMS", ".shake128"}, false},
    {Algorithm::Shake256,  "SHAKE256",   false, "SHAKE256", {"SHAKE-256"},                          {64, 1, 8192}, 136, {25, 64}, "shake256", {"SHAKE256SUMS", ".shake256"}, false},
    {Algorithm::Sm3,       "SM3",        false, "SM3",      {},                                     Fixed(32), 64,  {8, 32}, "sm3",       {"SM3SUMS", ".sm3"},             true},
    {Algorithm::Xxh32,     "XXH32",      false, "XXH32",    {"XXHASH32"},                           Fixed(4),  16,  {4, 32}, "xxh32",     {".xxh32"},                      true},
    {Algorithm::Xxh64,     "XXH64",      false, "XXH64",    {"XXHASH64"},                           Fixed(8),  32,  {4, 64}, "xxh64",     {".xxh64"},                      true},
    {Algorithm::Xxh3,      "XXH3",       false, "XXH3",     {"XXH3-64", "XXH3_64"},                 Fixed(8),  1024, {8, 64}, "xxh3",     {".xxh3"},                       true},
    {Algorithm::Xxh128,    "XXH128",     false, "XXH128",   {"XXH3-128", "XXH3_128"},               Fixed(16), 1024, {8, 64}, "xxh128",   {".xxh128"},                     true},
    {Algorithm::Crc32c,    "CRC32C",     false, "CRC32C",   {"CRC-32C", "CRC32-C"},                 Fixed(4),  1,   {1, 32}, "crc32c",    {".crc32c"},                     false},
    {Algorithm::Crc64Nvme, "CRC64NVME",  false, "CRC64NVME", {"CRC-64/NVME", "CRC64-NVME"},         Fixed(8),  1,   {1, 64}, "crc64nvme", {".crc64nvme"},                  false},
    // cksum's own sums: the value is the sum and the input's length
    // (digest/cksum.h), written in cksum's own line, with no tag lines and no
    // lists.
    {Algorithm::CksumCrc,  "CRC",        false, "CRC",      {},                                     Fixed(12), 1,   {1, 32}, "crc",       {},                              false},
    {Algorithm::SysvSum,   "SYSV",       false, "SYSV",     {},                                     Fixed(12), 1,   {1, 32}, "sysv",      {},                              false},
    {Algorithm::BsdSum,    "BSD",        false, "BSD",      {},                                     Fixed(12), 1,   {1, 32}, "bsd",       {},                              false},
    {Algorithm::Blake3,    "BLAKE3",     false, "BLAKE3",   {"BLAKE-3", "B3"},                      {32, 1, 8192}, 64, {8, 32}, "blake3", {"B3SUMS", ".b3", "b3sums.txt"}, true},
    {Algorithm::Blake2b,   "BLAKE2b",    false, "BLAKE2b",  {"BLAKE2b512"},                         {64, 1, 64}, 128, {8, 64}, "blake2b", {"B2SUMS", "b2sums.txt", ".b2"}, true},
    {Algorithm::Blake2s,   "BLAKE2s",    false, "BLAKE2s",  {"BLAKE2s256"},                         {32, 1, 32}, 64,  {8, 32}, "blake2s", {},                              true},
}};
// clang-format on

constexpr std::size_t IndexOf(Algorithm algorithm) { return static_cast<std::size_t>(algorithm); }

constexpr const AlgorithmInfo& InfoOf(Algorithm algorithm) {
  return Algorithms[IndexOf(algorithm)];
}

// The table's rows stand at their own index, so InfoOf is a plain lookup;
// the window's rows come first, so its row index is the algorithm's index;
// every length is whole bytes within its range.
static_assert([] {
  bool windowRows = true;
  for (std::size_t i = 0; i < Algorithms.size(); ++i) {
    const AlgorithmInfo& info = Algorithms[i];
    if (IndexOf(info.Id) != i || (info.InWindow && !windowRows)) return false;
    windowRows = info.InWindow;
    const ValueLength& length = info.Length;
    if (length.Least == 0 || !length.Allows(length.Default)) return false;
    if (info.InWindow && length.Variable()) return false;
  }
  return true;
}());

// The rows the window shows.
inline constexpr int WindowAlgorithmCount = [] {
  int count = 0;
  for (const AlgorithmInfo& info : Algorithms) count += info.InWindow ? 1 : 0;
  return count;
}();

// The longest value any algorithm writes at its default length.
inline constexpr std::uint32_t MaxDigestBytes = [] {
  std::uint32_t most = 0;
  for (const AlgorithmInfo& info : Algorithms)
    most = info.Length.Default > most ? info.Length.Default : most;
  return most;
}();

// A choice of algorithms, as a set of bits in the table's order.
class AlgorithmSet {
 public:
  constexpr AlgorithmSet() = default;
  constexpr AlgorithmSet(std::initializer_list<Algorithm> algorithms) {
    for (Algorithm a : algorithms) Add(a);
  }
  static constexpr AlgorithmSet All() {
    return AlgorithmSet((std::uint64_t{1} << AlgorithmCount) - 1);
  }
  // The window's rows: what is computed when nothing is chosen.
  static constexpr AlgorithmSet Window() {
    AlgorithmSet rows;
    for (const AlgorithmInfo& info : Algorithms) {
      if (info.InWindow) rows.Add(info.Id);
    }
    return rows;
  }

  constexpr void Add(Algorithm a) { bits_ |= Bit(a); }
  constexpr bool Has(Algorithm a) const { return (bits_ & Bit(a)) != 0; }
  constexpr bool Contains(AlgorithmSet other) const { return (bits_ & other.bits_) == other.bits_; }
  constexpr bool Overlaps(AlgorithmSet other) const { return (bits_ & other.bits_) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr int Count() const { return __builtin_popcountll(bits_); }
  constexpr AlgorithmSet operator|(AlgorithmSet other) const {
    return AlgorithmSet(bits_ | other.bits_);
  }
  constexpr AlgorithmSet operator&(AlgorithmSet other) const {
    return AlgorithmSet(bits_ & other.bits_);
  }
  constexpr bool operator==(const AlgorithmSet&) const = default;

 private:
  constexpr explicit AlgorithmSet(std::uint64_t bits) : bits_(bits) {}
  static constexpr std::uint64_t Bit(Algorithm a) { return std::uint64_t{1} << IndexOf(a); }
  std::uint64_t bits_ = 0;
};
static_assert(AlgorithmCount <= 64, "an AlgorithmSet holds one bit per algorithm");

// Whether a value of `digits` hexadecimal digits may be algorithm's: of its
// default length, or, where the algorithm is named (by a tag, -a or the
// checksum file's name) and its length variable, of any length it allows.
constexpr bool MayMean(const AlgorithmInfo& info, std::size_t digits, bool named) {
  if (digits % 2 != 0) return false;
  const std::size_t bytes = digits / 2;
  if (bytes == info.Length.Default) return named || info.GuessedByLength;
  return named && info.Length.Variable() && bytes <= info.Length.Most &&
         info.Length.Allows(static_cast<std::uint32_t>(bytes));
}

// The algorithms whose value may be written in `digits` hexadecimal digits
// when nothing names one.
constexpr AlgorithmSet WithValueDigits(std::size_t digits) {
  AlgorithmSet fitting;
  for (const AlgorithmInfo& info : Algorithms) {
    if (MayMean(info, digits, false)) fitting.Add(info.Id);
  }
  return fitting;
}

// Of allowed, those whose value may be written in `digits` digits; the
// algorithms of a named set (see MayMean) at any length they allow.
constexpr AlgorithmSet WithValueDigits(std::size_t digits, AlgorithmSet allowed, bool named) {
  AlgorithmSet fitting;
  for (const AlgorithmInfo& info : Algorithms) {
    if (allowed.Has(info.Id) && MayMean(info, digits, named)) fitting.Add(info.Id);
  }
  return fitting;
}
