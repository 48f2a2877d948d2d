#include "support/rsp_vectors.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace rsp_vectors {

namespace {

oracle::Bytes FromHex(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("not a hex digit in a vector");
  };
  if (hex.size() % 2 != 0) throw std::runtime_error("odd number of hex digits in a vector");
  oracle::Bytes bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
  return bytes;
}

// The value of a "Name = value" line whose name is name, or nothing.
bool ValueOf(std::string_view line, std::string_view name, std::string_view& value) {
  if (line.substr(0, name.size()) != name) return false;
  line.remove_prefix(name.size());
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos || line[start] != '=') return false;
  line.remove_prefix(start + 1);
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(" \r");
  value =
      first == std::string_view::npos ? std::string_view{} : line.substr(first, last - first + 1);
  return true;
}

}  // namespace

std::vector<Vector> Read(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<Vector> vectors;
  std::size_t bits = 0;
  bool haveLength = false;
  oracle::Bytes message;
  std::string text;
  for (std::size_t number = 1; std::getline(file, text); ++number) {
    const std::string_view line = text;
    std::string_view value;
    if (ValueOf(line, "Len", value)) {
      bits = std::stoul(std::string(value));
      haveLength = true;
    } else if (ValueOf(line, "Msg", value)) {
      message = FromHex(value);
      if (!haveLength) bits = 8 * message.size();  // VariableOut files give no Len
    } else if (ValueOf(line, "MD", value) || ValueOf(line, "Output", value)) {
      const std::size_t bytes = (bits + 7) / 8;
      if (bytes > message.size()) throw std::runtime_error(path + ": Msg shorter than Len");
      message.resize(bytes);
      vectors.push_back({message, FromHex(value), bits % 8 == 0, number});
      haveLength = false;
    }
  }
  if (vectors.empty()) throw std::runtime_error(path + " holds no vector");
  return vectors;
}

std::string HashVectorsFolder() {
  return "/usr/lib/python3/dist-packages/cryptography_vectors/hashes/";
}

}  // namespace rsp_vectors
