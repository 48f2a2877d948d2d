#include "support/oracle.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <stdexcept>

namespace oracle {

namespace {

// WHIRLPOOL lives in the legacy provider; loading it drops the default
// provider unless that is loaded explicitly as well. Both are unloaded at
// exit so that leak checkers see nothing left behind.
class Providers {
 public:
  Providers()
      : legacy_(OSSL_PROVIDER_load(nullptr, "legacy")),
        default_(OSSL_PROVIDER_load(nullptr, "default")) {}
  ~Providers() {
    if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
    if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
  }
  bool Loaded() const { return legacy_ != nullptr && default_ != nullptr; }

 private:
  OSSL_PROVIDER* legacy_;
  OSSL_PROVIDER* default_;
};

void LoadProvidersOnce() {
  static const Providers providers;
  if (!providers.Loaded()) throw std::runtime_error("cannot load OpenSSL providers");
}

}  // namespace

Bytes Digest(std::string_view name, const std::uint8_t* data, std::size_t length) {
  LoadProvidersOnce();
  EVP_MD* md = EVP_MD_fetch(nullptr, std::string(name).c_str(), nullptr);
  if (md == nullptr) throw std::runtime_error("OpenSSL has no digest " + std::string(name));
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
  unsigned int outLength = 0;
  const int ok = EVP_Digest(data, length, out.data(), &outLength, md, nullptr);
  EVP_MD_free(md);
  if (ok != 1) throw std::runtime_error("OpenSSL digest failed");
  return out;
}

bool Knows(std::string_view name) {
  LoadProvidersOnce();
  EVP_MD* md = name.empty() ? nullptr : EVP_MD_fetch(nullptr, std::string(name).c_str(), nullptr);
  EVP_MD_free(md);
  return md != nullptr;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (length > 0) {
    const auto piece = static_cast<uInt>(length < (1u << 30) ? length : (1u << 30));
    crc = crc32(crc, data, piece);
    data += piece;
    length -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

std::string Hex(const std::uint8_t* data, std::size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  return text;
}

Bytes FromHex(std::string_view hex) {
  Bytes bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] =
        static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  return bytes;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes RandomBytes(std::mt19937_64& rng, std::size_t length) {
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

std::vector<std::size_t> RandomSplit(std::mt19937_64& rng, std::size_t total) {
  static constexpr std::size_t kSizes[] = {1,   3,   7,   55,  56,  63,  64,  65,
                                           111, 112, 127, 128, 129, 200, 1000};
  std::vector<std::size_t> pieces;
  std::size_t left = total;
  while (left > 0) {
    if (rng() % 4 == 0) pieces.push_back(0);
    std::size_t piece = (rng() % 3 == 0) ? kSizes[rng() % std::size(kSizes)] : 1 + rng() % 300;
    if (piece > left) piece = left;
    pieces.push_back(piece);
    left -= piece;
  }
  pieces.push_back(0);
  return pieces;
}

const std::vector<std::size_t>& BoundaryLengths() {
  static const std::vector<std::size_t> lengths = {0,   1,   31,  32,  33,  55,  56,  57,  59,
                                                   60,  63,  64,  65,  111, 112, 113, 119, 120,
                                                   127, 128, 129, 191, 192, 255, 256, 257, 1000};
  return lengths;
}

}  // namespace oracle
