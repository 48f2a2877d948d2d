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

std::optional<Tagged> ReadTag(std::string_view tag) {
  if (const std::optional<Algorithm> algorithm = AlgorithmTagged(tag))
    return Tagged{*algorithm, {}};
  const std::size_t dash = tag.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<Algorithm> algorithm = AlgorithmTagged(tag.substr(0, dash));
  const std::string_view digits = tag.substr(dash + 1);
  if (!algorithm || !InfoOf(*algorithm).Length.Variable() || digits.empty() || digits.size() > 6 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::uint32_t bits = 0;
  for (const char digit : digits) bits = 10 * bits + static_cast<std::uint32_t>(digit - '0');
  if (bits % 8 != 0 || !InfoOf(*algorithm).Length.Allows(bits / 8)) return std::nullopt;
  return Tagged{*algorithm, bits / 8};
}

std::string TagOf(Algorithm a, std::uint32_t bytes) {
  const AlgorithmInfo& info = InfoOf(a);
  std::string tag(info.Tag);
  if (bytes != info.Length.Default) tag += '-' + std::to_string(8 * bytes);
  return tag;
}

std::optional<Algorithm> AlgorithmNamed(std::string_view name) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (SameLetters(name, info.OptionName)) return info.Id;
  }
  return AlgorithmTagged(name);
}
