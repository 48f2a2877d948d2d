#pragma once

// Reference digests from libraries we do not ship (OpenSSL's libcrypto,
// zlib and libxxhash), and helpers to feed a message to an engine in random pieces.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

using Bytes = std::vector<std::uint8_t>;

// OpenSSL's digest of data by its name: "MD5", "SHA1", "SHA224", "SHA256",
// "SHA384", "SHA512", "SHA3-224" ... "SHA3-512", "SM3", "RIPEMD160" or
// "WHIRLPOOL" (the latter two come from OpenSSL's legacy provider, which
// this loads once).
Bytes Digest(std::string_view name, const std::uint8_t* data, std::size_t length);
inline Bytes Digest(std::string_view name, const Bytes& data) {
  return Digest(name, data.data(), data.size());
}

// OpenSSL's extendable-output function by its name ("SHAKE128", "SHAKE256"),
// outLength bytes of it.
Bytes Xof(std::string_view name, const Bytes& data, std::size_t outLength);
// b3sum's output for data, run as a program: options as b3sum takes them
// ("--keyed", "--derive-key", CONTEXT, "-l", BYTES), and standard input
// (the key of --keyed).
Bytes B3sum(const Bytes& data, const std::vector<std::string>& options,
            std::string_view standardInput = {});
// Whether OpenSSL has a digest of that name.
bool Knows(std::string_view name);

// zlib's crc32 of data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length);

// libxxhash's values with seed 0, as xxhsum prints them (most significant
// byte first; XXH128's high half first).
Bytes Xxh32(const Bytes& data);
Bytes Xxh64(const Bytes& data);
Bytes Xxh3(const Bytes& data);
Bytes Xxh128(const Bytes& data);

// python3-crcmod's value of a message, for a bit-reflected CRC of `width`
// bits (32 or 64) whose register starts and ends inverted, with the
// polynomial in its normal writing (0x1EDC6F41 for CRC-32C); of a batch of
// messages. One run of Debian's python3 answers all of a test run's.
std::uint64_t Crcmod(std::uint64_t polynomial, unsigned width, const Bytes& message);
std::vector<std::uint64_t> Crcmod(std::uint64_t polynomial, unsigned width,
                                  const std::vector<Bytes>& messages);

// What `cksum -a algorithm` (crc, sysv or bsd) writes before each
// message's name: its sum and its size (in bytes or blocks), and the two as
// the text they stand in. One run of cksum takes the whole batch, each
// message a file of its own.
struct CksumLine {
  std::uint64_t Sum;
  std::uint64_t Size;
  std::string Text;
};
std::vector<CksumLine> Cksum(std::string_view algorithm, const std::vector<Bytes>& messages);

// Lower-case hex text of bytes, as the standards print digests.
std::string Hex(const std::uint8_t* data, std::size_t length);
inline std::string Hex(const Bytes& data) { return Hex(data.data(), data.size()); }

// The bytes that hex text (an even number of digits) stands for.
Bytes FromHex(std::string_view hex);
Bytes FromText(std::string_view text);
Bytes RandomBytes(std::mt19937_64& rng, std::size_t length);

// Cut lengths that add up to total, in random sizes (small and around the
// block sizes alike), with empty pieces between some of them.
std::vector<std::size_t> RandomSplit(std::mt19937_64& rng, std::size_t total);

// The lengths that cover every padding case of 64- and 128-byte blocks.
const std::vector<std::size_t>& BoundaryLengths();

}  // namespace oracle
