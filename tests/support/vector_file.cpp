#include "support/vector_file.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace oracle {

namespace {

// The value of a "Key = value" line, when it is key's.
bool ValueOf(std::string_view line, std::string_view key, std::string_view& value) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with(key) || !line.substr(key.size()).starts_with(" = ")) return false;
  value = line.substr(key.size() + 3);
  return true;
}

}  // namespace

std::vector<KnownAnswer> ReadKnownAnswers(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<KnownAnswer> answers;
  std::size_t bits = 0;
  Bytes message;
  for (std::string text; std::getline(file, text);) {
    std::string_view value;
    if (ValueOf(text, "Len", value)) {
      bits = std::stoul(std::string(value));
    } else if (ValueOf(text, "Msg", value)) {
      message = FromHex(value);
      message.resize(bits / 8);
    } else if (ValueOf(text, "MD", value)) {
      answers.push_back({message, FromHex(value)});
    }
  }
  if (answers.empty()) throw std::runtime_error("no known answers in " + path);
  return answers;
}

}  // namespace oracle
