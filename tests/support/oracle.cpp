#include "support/oracle.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xxhash.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

Bytes Xof(std::string_view name, const Bytes& data, std::size_t outLength) {
  LoadProvidersOnce();
  EVP_MD* md = EVP_MD_fetch(nullptr, std::string(name).c_str(), nullptr);
  if (md == nullptr) throw std::runtime_error("OpenSSL has no digest " + std::string(name));
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  Bytes out(outLength);
  const bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, md, nullptr) == 1 &&
                  EVP_DigestUpdate(ctx, data.data(), data.size()) == 1 &&
                  EVP_DigestFinalXOF(ctx, out.data(), out.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  if (!ok) throw std::runtime_error("OpenSSL " + std::string(name) + " failed");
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

}  // namespace

Bytes B3sum(const Bytes& data, const std::vector<std::string>& options,
            std::string_view standardInput) {
  const TemporaryFile message(
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  const TemporaryFile input(standardInput);
  std::vector<std::string> arguments = {"b3sum", "--no-names"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(message.Path());
  const std::string line = Run(arguments, input.Path());
  return FromHex(std::string_view(line).substr(0, line.find('\n')));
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

namespace {

template <typename Canonical>
Bytes BytesOf(const Canonical& canonical) {
  return Bytes(canonical.digest, canonical.digest + sizeof canonical.digest);
}

}  // namespace

Bytes Xxh32(const Bytes& data) {
  XXH32_canonical_t canonical;
  XXH32_canonicalFromHash(&canonical, XXH32(data.data(), data.size(), 0));
  return BytesOf(canonical);
}

Bytes Xxh64(const Bytes& data) {
  XXH64_canonical_t canonical;
  XXH64_canonicalFromHash(&canonical, XXH64(data.data(), data.size(), 0));
  return BytesOf(canonical);
}

Bytes Xxh3(const Bytes& data) {
  XXH64_canonical_t canonical;
  XXH64_canonicalFromHash(&canonical, XXH3_64bits(data.data(), data.size()));
  return BytesOf(canonical);
}

Bytes Xxh128(const Bytes& data) {
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits(data.data(), data.size()));
  return BytesOf(canonical);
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

namespace {

// One python3 for the whole run, taking messages on a pipe and answering
// with their CRCs, so that a test may ask for many values one at a time.
class CrcmodServer {
 public:
  CrcmodServer() {
    int requests[2];
    int answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) throw std::runtime_error("cannot make pipes");
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("cannot start python3");
    if (child_ == 0) {
      dup2(requests[0], 0);
      dup2(answers[1], 1);
      for (int fd : {requests[0], requests[1], answers[0], answers[1]}) close(fd);
      execl("/usr/bin/python3", "python3", "-c", kScript, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(requests[0]);
    close(answers[1]);
    to_ = fdopen(requests[1], "wb");
    from_ = fdopen(answers[0], "rb");
  }
  ~CrcmodServer() {
    std::fclose(to_);
    std::fclose(from_);
    waitpid(child_, nullptr, 0);
  }
  CrcmodServer(const CrcmodServer&) = delete;
  CrcmodServer& operator=(const CrcmodServer&) = delete;

  std::uint64_t Value(std::uint64_t polynomial, unsigned width, const Bytes& message) {
    std::fprintf(to_, "%llu %u %zu\n", static_cast<unsigned long long>(polynomial), width,
                 message.size());
    if (!message.empty()) std::fwrite(message.data(), 1, message.size(), to_);
    std::fflush(to_);
    unsigned long long value = 0;
    if (std::fscanf(from_, "%llu", &value) != 1)
      throw std::runtime_error("python3-crcmod gave no value");
    return value;
  }

 private:
  static constexpr const char* kScript =
      "import sys, crcmod\n"
      "functions = {}\n"
      "source = sys.stdin.buffer\n"
      "while True:\n"
      "    line = source.readline()\n"
      "    if not line: break\n"
      "    polynomial, width, length = map(int, line.split())\n"
      "    key = (polynomial, width)\n"
      "    if key not in functions:\n"
      "        functions[key] = crcmod.mkCrcFun((1 << width) | polynomial, initCrc=0, rev=True,\n"
      "                                         xorOut=(1 << width) - 1)\n"
      "    print(functions[key](source.read(length)), flush=True)\n";
  pid_t child_;
  FILE* to_;
  FILE* from_;
};

}  // namespace

std::uint64_t Crcmod(std::uint64_t polynomial, unsigned width, const Bytes& message) {
  static CrcmodServer server;
  return server.Value(polynomial, width, message);
}

std::vector<std::uint64_t> Crcmod(std::uint64_t polynomial, unsigned width,
                                  const std::vector<Bytes>& messages) {
  std::vector<std::uint64_t> values;
  values.reserve(messages.size());
  for (const Bytes& message : messages) values.push_back(Crcmod(polynomial, width, message));
  return values;
}

std::vector<CksumLine> Cksum(std::string_view algorithm, const std::vector<Bytes>& messages) {
  char folder[] = "/tmp/veritond-cksum-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  std::string command = "cd " + std::string(folder) + " && cksum -a " + std::string(algorithm);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string name = std::to_string(i);
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(messages[i].data()),
               static_cast<std::streamsize>(messages[i].size()));
    command += " " + name;
  }
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run cksum");
  std::vector<CksumLine> lines;
  char text[256];
  while (std::fgets(text, sizeof text, pipe) != nullptr) {
    // "SUM SIZE NAME", the name a number of ours.
    std::string line(text);
    line.erase(line.find_last_not_of("0123456789\n") + 1);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    CksumLine parsed{0, 0, line};
    unsigned long long sum = 0;
    unsigned long long size = 0;
    if (std::sscanf(line.c_str(), "%llu %llu", &sum, &size) != 2) break;
    parsed.Sum = sum;
    parsed.Size = size;
    lines.push_back(std::move(parsed));
  }
  const int status = pclose(pipe);
  std::filesystem::remove_all(folder);
  if (status != 0 || lines.size() != messages.size())
    throw std::runtime_error("cksum gave no lines");
  return lines;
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
