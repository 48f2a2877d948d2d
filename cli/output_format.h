#pragma once

#include <string>

#include "cli/messages.h"
#include "digest/algorithms.h"
#include "job/hash_results.h"
#include "job/other_values.h"
#include "sums/line_format.h"

// How the values of hashed files are written.
enum class ValueLayout {
  Block,   // the name on a line of its own, then "CAPTION : VALUE" per algorithm
  Sum,     // one algorithm: "value  name", as sha256sum writes it
  Tagged,  // "TAG (name) = value" per algorithm, as BSD tools and --tag write it
  Values,  // the values alone, one to a line, as b3sum --no-names writes them
};

// The lines of one file's values, for the algorithms chosen, in the table's
// order, in the letter case given. A name holding a
// backslash, line feed or carriage return is written escaped, its lines
// marked with a leading backslash, so each line stays one line.
// In the Sum and Tagged layouts, style says how GNU's -b and -z shape the
// lines, and each line ends in lineEnd (NUL with -z). cksum's own sums are
// written in its lines ("3733384285 12 name"), the name left out where none
// was named.
std::string FormatValues(ValueLayout layout, AlgorithmSet chosen, const std::string& name,
                         const HashResults& results, const OtherValues& others, LetterCase letters,
                         LineStyle style = {}, char lineEnd = '\n', bool named = true);

// Lines that tell what became of a file name it as coreutils 9.1's -c does:
// as it stands, unless it holds a line feed; then escaped, the line marked
// with a leading backslash.

// "name: CAPTION" for the algorithm whose value equals hex, or "name: no match".
std::string FormatComparison(const std::string& name, const char* matchedCaption);

// "name: STATUS", as a check reports each line.
std::string FormatCheckLine(const std::string& name, CheckStatus status);

// "old: MOVED to new", the line marked escaped when either name is.
std::string FormatMoveLine(const std::string& oldName, const std::string& newName);
