#pragma once

// Lists in sections, as Gentoo's .DIGESTS are: a header line "# SHA512 HASH"
// names the algorithm of the lines below it, up to the next header. Lines
// under a header of an algorithm we lack are passed over; which one it is
// can be told.

#include <optional>
#include <string>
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
  // Whether a header came before; and, in a section of an algorithm we
  // lack, its tag as the header writes it ("BLAKE2B"), else nothing.
  bool InOne() const { return section_.has_value(); }
  std::optional<std::string_view> Lacked() const {
    if (!section_ || !section_->Empty()) return std::nullopt;
    return lackedTag_;
  }

 private:
  LineAlgorithms allowed_;
  std::optional<AlgorithmSet> section_;  // empty for an algorithm we lack
  std::string lackedTag_;
};
