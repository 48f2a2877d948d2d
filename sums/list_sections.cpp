#include "sums/list_sections.h"

#include "digest/algorithm_names.h"
#include "sums/characters.h"

bool ListSections::TakeHeader(std::string_view text) {
  text = Trimmed(text);
  if (!text.starts_with('#')) return false;
  text = Trimmed(text.substr(1));
  constexpr std::string_view kHash = " HASH";
  if (text.size() <= kHash.size() || !SameLetters(text.substr(text.size() - kHash.size()), kHash))
    return false;
  const std::string_view tag = Trimmed(text.substr(0, text.size() - kHash.size()));
  if (tag.empty() || tag.find(' ') != std::string_view::npos) return false;
  const std::optional<Algorithm> algorithm = AlgorithmTagged(tag);
  section_ = algorithm ? AlgorithmSet{*algorithm} : AlgorithmSet{};
  lackedTag_ = algorithm ? std::string() : std::string(tag);
  return true;
}
