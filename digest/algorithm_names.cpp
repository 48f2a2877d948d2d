#include "digest/algorithm_names.h"

#include <algorithm>
#include <cctype>

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<Algorithm> AlgorithmTagged(std::string_view tag) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (SameLetters(tag, info.Tag)) return info.Id;
    for (std::string_view spelling : info.OtherSpellings) {
      if (!spelling.empty() && SameLetters(tag, spelling)) return info.Id;
    }
  }
  return std::nullopt;
}

std::optional<Algorithm> AlgorithmNamed(std::string_view name) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (SameLetters(name, info.OptionName)) return info.Id;
  }
  return AlgorithmTagged(name);
}
