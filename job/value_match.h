#pragma once

// The one place a computed value is compared with an expected one: the
// window's comparison with the clipboard, --compare and -c all ask here.

#include <optional>
#include <string_view>

#include "digest/algorithms.h"
#include "job/hash_results.h"
#include "job/other_values.h"

// The first of candidates, in the table's order, whose finished value in
// results or others is expectedHex, in either letter case; nothing when
// none is, or while results hold no finished values.
std::optional<Algorithm> MatchingAlgorithm(const HashResults& results, const OtherValues& others,
                                           AlgorithmSet candidates, std::string_view expectedHex);
