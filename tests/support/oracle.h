#pragma once

// Reference digests from libraries we do not ship (OpenSSL's libcrypto and
// zlib), and helpers to feed a message to an engine in random pieces.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

using Bytes = std::vector<std::uint8_t>;

// OpenSSL's digest of data by its name: "MD5", "SHA1", "SHA224", "SHA256",
// "SHA384", "SHA512", "RIPEMD160" or "WHIRLPOOL" (the latter two come from
// OpenSSL's legacy provider, which this loads once).
Bytes Digest(std::string_view name, const std::uint8_t* data, std::size_t length);
inline Bytes Digest(std::string_view name, const Bytes& data) {
  return Digest(name, data.data(), data.size());
}

// Whether OpenSSL has a digest of that name.
bool Knows(std::string_view name);

// zlib's crc32 of data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length);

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
