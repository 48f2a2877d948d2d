#include "support/oracle.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

namespace {

// A file of bytes in the temporary folder, removed with the object.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/oracleXXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    close(fd);
    std::ofstream(path_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~TemporaryFile() { std::remove(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The program's standard output, run with its standard input from input.
// Spawned, not forked: a test process under a sanitizer is big, and a fork
// would copy its page tables on every call.
std::string Run(std::vector<std::string> arguments, const std::string& input) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot run " + arguments[0]);
  }
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(arguments[0] + " failed");
  }
  return text;
}

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[i]));
       i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(value(hex[i]) << 4 | value(hex[i + 1])));
  }
  return bytes;
}

}  // namespace

Bytes B3sum(const Bytes& data, const std::vector<std::string>& options,
            std::string_view standardInput) {
  const TemporaryFile message(
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  const TemporaryFile input(standardInput);
  std::vector<std::string> arguments = {"b3sum", "--no-names"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(message.Path());
  return FromHex(Run(arguments, input.Path()));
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
