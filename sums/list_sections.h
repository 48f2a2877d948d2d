#pragma once

// Lists in sections, as Gentoo's .DIGESTS are: a header line "# SHA512 HASH"
// names the algorithm of the lines below it, up to the next header. Lines
// under a header of an algorithm we lack are passed over.

#include <optional>
#include <string_view>

#include "digest/algorithms.h"
#include "sums/file_algorithms.h"

class ListSections {
 public:
  // allowed: what the list's lines may stand for outside any section.
  explicit ListSections(const LineAlgorithms& allowed) : allowed_(allowed) {}

  // Whether text is a section's header; if so, its section begins.
  bool TakeHeader(std::string_view text);

  // What the line after the last header may stand for: the header's
  // algorithm, of the list's allowed ones, and named; none, where the
  // header's algorithm is none of them or one we lack.
  LineAlgorithms Current() const {
    return section_ ? LineAlgorithms{*section_ & allowed_.Allowed, true} : allowed_;
  }

 private:
  LineAlgorithms allowed_;
  std::optional<AlgorithmSet> section_;  // empty for an algorithm we lack
};
