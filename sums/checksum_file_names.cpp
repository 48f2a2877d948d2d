#include "sums/checksum_file_names.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "digest/algorithm_names.h"
#include "sums/characters.h"

namespace {

// The marks a browser or a download tool gives a second copy of a file, at
// the end of its name or before its last ending: " (1)", "(1)", "-1".
struct CopyMark {
  std::string_view Opens;
  std::string_view Closes;
};
constexpr CopyMark kCopyMarks[] = {{" (", ")"}, {"(", ")"}, {"-", ""}};

// What a published list's own name may have after it: a text file's ending,
// or a clear-signed file's.
constexpr std::string_view kTextEndings[] = {".txt", ".asc"};

// What an algorithm's ending may have after it: ".sha256sum", ".md5sum".
constexpr std::string_view kEndingSuffixes[] = {"", "sum"};

// Endings of lists whose sections name the algorithms: Gentoo's.
constexpr std::string_view kSectionedEndings[] = {".digests"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of digits text ends with.
std::size_t DigitsAtEnd(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[text.size() - 1 - digits])) ++digits;
  return digits;
}

bool EndsWithLetters(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         SameLetters(name.substr(name.size() - ending.size()), ending);
}

// The length of a copy mark that ends text, or 0.
std::size_t CopyMarkAtEnd(std::string_view text) {
  for (const CopyMark& mark : kCopyMarks) {
    if (!text.ends_with(mark.Closes)) continue;
    std::string_view inner = text.substr(0, text.size() - mark.Closes.size());
    const std::size_t digits = DigitsAtEnd(inner);
    inner.remove_suffix(digits);
    if (digits == 0 || !inner.ends_with(mark.Opens) || inner.size() == mark.Opens.size()) continue;
    return mark.Opens.size() + digits + mark.Closes.size();
  }
  return 0;
}

// name without the copy mark at its end or before its last ending; nothing
// where it has none.
std::optional<std::string> WithoutCopyMark(std::string_view name) {
  if (const std::size_t mark = CopyMarkAtEnd(name))
    return std::string(name.substr(0, name.size() - mark));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::size_t mark = CopyMarkAtEnd(name.substr(0, dot));
  if (mark == 0) return std::nullopt;
  return std::string(name.substr(0, dot - mark)) + std::string(name.substr(dot));
}

std::string_view WithoutTextEnding(std::string_view name) {
  for (const std::string_view ending : kTextEndings) {
    if (name.size() > ending.size() && EndsWithLetters(name, ending))
      return name.substr(0, name.size() - ending.size());
  }
  return name;
}

// A name or an ending that tells a checksum file, in small letters.
struct Spelling {
  std::string Text;
  ChecksumFileName::Kind What;  // Named or Ending
  AlgorithmSet Algorithms;
};

// Every spelling the table's names have, made once: "SHA256SUMS" gives
// "sha256sums", "sha256sum" and Node.js's "shasums256"; ".sha256" gives
// ".sha256" and ".sha256sum"; with the sectioned lists' endings.
const std::vector<Spelling>& Spellings() {
  static const std::vector<Spelling> spellings = [] {
    std::vector<Spelling> made;
    constexpr std::string_view kSums = "sums";
    for (const AlgorithmInfo& info : Algorithms) {
      for (const std::string_view known : info.ChecksumFileNames) {
        if (known.empty()) continue;
        const std::string text = InSmallLetters(known);
        if (text.starts_with('.')) {
          for (const std::string_view suffix : kEndingSuffixes)
            made.push_back({text + std::string(suffix), ChecksumFileName::Kind::Ending, {info.Id}});
          continue;
        }
        const std::string name(WithoutTextEnding(text));
        made.push_back({name, ChecksumFileName::Kind::Named, {info.Id}});
        if (!name.ends_with(kSums)) continue;
        made.push_back({name.substr(0, name.size() - 1), ChecksumFileName::Kind::Named, {info.Id}});
        const std::string_view stem = std::string_view(name).substr(0, name.size() - kSums.size());
        const std::size_t digits = DigitsAtEnd(stem);
        if (digits == 0 || digits == stem.size()) continue;
        const std::size_t letters = stem.size() - digits;
        made.push_back({std::string(stem.substr(0, letters)) + std::string(kSums) +
                            std::string(stem.substr(letters)),
                        ChecksumFileName::Kind::Named,
                        {info.Id}});
      }
    }
    for (const std::string_view ending : kSectionedEndings)
      made.push_back({std::string(ending), ChecksumFileName::Kind::Ending, {}});
    return made;
  }();
  return spellings;
}

// Whether word is part of name, in either letter case.
bool HoldsLetters(std::string_view name, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
    if (SameLetters(name.substr(at, word.size()), word)) return true;
  }
  return false;
}

// "b2" of "b2sums" or "b2sum": a list named after an algorithm, as lists
// are, whether or not the table knows it; empty for other names.
std::string_view UnknownAlgorithm(std::string_view listName) {
  constexpr std::size_t kLongest = 16;
  for (const std::string_view sums : {std::string_view("sums"), std::string_view("sum")}) {
    if (!EndsWithLetters(listName, sums)) continue;
    const std::string_view stem = listName.substr(0, listName.size() - sums.size());
    const bool word = !stem.empty() && stem.size() <= kLongest &&
                      std::all_of(stem.begin(), stem.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                      });
    return word && !HoldsLetters(stem, "check") ? stem : std::string_view();
  }
  return {};
}

// The name as it stands, its stem the start of name. Called for every name
// of a folder: it compares, and builds no strings.
ChecksumFileName ReadAsItStands(std::string_view name) {
  const std::string_view listName = WithoutTextEnding(name);
  ChecksumFileName read;
  for (const Spelling& spelling : Spellings()) {
    if (spelling.What == ChecksumFileName::Kind::Named && SameLetters(listName, spelling.Text))
      read.Algorithms = read.Algorithms | spelling.Algorithms;
  }
  if (!read.Algorithms.Empty()) {
    read.What = ChecksumFileName::Kind::Named;
    return read;
  }
  if (const std::string_view unknown = UnknownAlgorithm(listName); !unknown.empty()) {
    read.What = ChecksumFileName::Kind::Named;
    read.Unknown = unknown;
    return read;
  }
  // The longest ending that fits: ".sha256sum" rather than a shorter one.
  const Spelling* ending = nullptr;
  for (const Spelling& spelling : Spellings()) {
    if (spelling.What == ChecksumFileName::Kind::Ending && name.size() > spelling.Text.size() &&
        EndsWithLetters(name, spelling.Text) &&
        (ending == nullptr || spelling.Text.size() > ending->Text.size()))
      ending = &spelling;
  }
  if (ending != nullptr) {
    read.What = ChecksumFileName::Kind::Ending;
    read.Algorithms = ending->Algorithms;
    read.Stem = name.substr(0, name.size() - ending->Text.size());
    return read;
  }
  if (HoldsLetters(name, "checksum")) read.What = ChecksumFileName::Kind::Checksum;
  return read;
}

}  // namespace

bool ChecksumFileName::IsSidecarOf(std::string_view fileName) const {
  if (What != Kind::Ending || Stem.empty()) return false;
  return Stem == fileName || Stem.substr(0, Stem.size() - CopyMarkAtEnd(Stem)) == fileName;
}

ChecksumFileName ReadChecksumFileName(std::string_view name) {
  ChecksumFileName read = ReadAsItStands(name);
  if (read.What != ChecksumFileName::Kind::None) return read;
  // A second copy: read without its mark. Its stem is the start of name as
  // well, since the mark stands after it.
  const std::optional<std::string> plain = WithoutCopyMark(name);
  if (!plain) return read;
  read = ReadAsItStands(*plain);
  read.Stem = name.substr(0, read.Stem.size());
  return read;
}
