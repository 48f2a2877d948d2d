#pragma once

// One line of a checksum file, in the three forms tools write:
//   GNU   "hex  name" or "hex *name" (sha256sum, md5sum, rhash)
//   tag   "TAG (name) = hex", any spacing around the parts (BSD, --tag,
//         cksum, rhash --bsd)
//   SFV   "name HEX" with CRC-32 values, ";" starting a comment
// A GNU or tag line that starts with a backslash holds its name escaped:
// "\\", "\n" and "\r" stand for a backslash, a line feed and a carriage
// return.

#include <optional>
#include <string>
#include <string_view>

#include "digest/algorithms.h"

enum class ChecksumForm { Gnu, Tag, Sfv };

struct ChecksumLine {
  ChecksumForm Form = ChecksumForm::Gnu;
  // The algorithms whose value Hex may be: a tag names one; a GNU line's
  // value length may fit two (SHA-1 and RIPEMD-160, SHA-512 and WHIRLPOOL).
  AlgorithmSet Candidates;
  std::string Hex;   // in small letters
  std::string Name;  // as the file system spells it
  bool operator==(const ChecksumLine&) const = default;
};

enum class LineKind { Checksum, Skipped, Improper };

struct ParsedLine {
  LineKind Kind = LineKind::Improper;
  ChecksumLine Line;
};

// Parses one line without its line feed; a carriage return before it is
// dropped. Blank lines and comments ("#", ";") are Skipped. A GNU or SFV line
// may stand for any algorithm of `allowed` whose value has its length; a tag
// line must name one of them.
ParsedLine ParseChecksumLine(std::string_view text, AlgorithmSet allowed = AlgorithmSet::All());

// The line in its own form, as ParseChecksumLine reads it back. A tag line
// takes the tag of the first candidate.
std::string FormatChecksumLine(const ChecksumLine& line);

// A name fit for one line: backslashes, line feeds and carriage returns
// written as \\, \n and \r, and whether any were (the line then starts
// with a backslash).
struct EscapedName {
  std::string Text;
  bool Escaped = false;
};
EscapedName EscapeName(std::string_view name);

// The algorithms a checksum file's own name tells ("SHA256SUMS",
// "x.sha256"); empty when it tells none.
AlgorithmSet AlgorithmsOfChecksumFile(std::string_view path);
