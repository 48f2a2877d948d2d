#include "support/hashlib_oracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace oracle {

namespace {

// Reads "size hex" lines (an empty message has no hex), writes each
// digest's hex on a line. It goes to the shell in single quotes.
constexpr const char* kScript =
    "import hashlib, sys\n"
    "f = getattr(hashlib, sys.argv[1])\n"
    "for line in sys.stdin:\n"
    "    size, *hex = line.split()\n"
    "    print(f(bytes.fromhex(*hex or [str()]), digest_size=int(size)).hexdigest())\n";

}  // namespace

std::vector<Bytes> Hashlib(std::string_view function, const std::vector<SizedMessage>& batch) {
  char path[] = "/tmp/veritond-hashlib-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  ::close(fd);
  {
    std::ofstream requests(path);
    for (const SizedMessage& m : batch) requests << m.DigestBytes << ' ' << Hex(m.Message) << '\n';
  }
  const std::string command =
      "python3 -c '" + std::string(kScript) + "' " + std::string(function) + " < " + path;
  std::vector<Bytes> digests;
  {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) throw std::runtime_error("cannot run python3");
    std::string line;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      digests.push_back(FromHex(line));
      line.clear();
    }
  }
  std::remove(path);
  if (digests.size() != batch.size()) throw std::runtime_error("python3 hashlib failed");
  return digests;
}

}  // namespace oracle
