#pragma once

// The values a user expects, as pasted: from a download page, a checksum
// file, the window's own copy, a chat. The one reading of them, for the
// window's comparison with the clipboard and for --compare. The forms, each
// on a line of its own, blanks around it (no-break and full-width ones too)
// and letter case of no matter:
//   bare hex, "0x" before it, or in groups of any size ("B2D7 1A3C ...")
//   "ALG : hex", "ALG: hex", "ALG=hex" (the window's copy line "SHA-256 : ...",
//       "sha256:hex"), ALG as a tag, an option or a caption names it
//   a whole checksum line: GNU "hex  name", BSD "ALG (name) = hex", SFV
// Several lines are several values where each names its algorithm (the
// window's copy of all rows), or one value in groups across lines (as the
// value's tip shows a long one).

#include <string>
#include <string_view>
#include <vector>

#include "digest/algorithms.h"

struct ExpectedValue {
  // Those it may be the value of: the one named, or those of its length.
  AlgorithmSet Candidates;
  std::string Hex;  // in small letters
  bool operator==(const ExpectedValue&) const = default;
};

// The values text holds; none when it holds no value of a length some
// algorithm's value has, names an algorithm whose value has another length,
// or holds lines of which any is no value or, of several, names none.
std::vector<ExpectedValue> ParseExpectedValues(std::string_view text);
