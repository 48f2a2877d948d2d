#pragma once

#include <string>

#include "sums/checksum_line.h"

// The line in its own form, without a line end, as ParseChecksumLine reads
// it back: GNU "hex  name", tag "TAG (name) = hex" and prefixed "TAG_hex
// name" with the tag of the first candidate, SFV "name HEX". A GNU or tag line's name is escaped
// where it must be. The value is written in the letter case it is held in, but for SFV's capitals.
// How GNU's tools may be told to write a line: "hex *name" for a binary
// read (-b), and the name as it stands (-z, whose lines end in NUL, so that
// no name needs its line feeds escaped).
struct LineStyle {
  bool BinaryMark = false;
  bool EscapeName = true;
};

std::string FormatChecksumLine(const ChecksumLine& line, LineStyle style = {});

// Whether a's values go in tag lines where others' go in GNU lines: as
// xxhsum writes XXH3's, whose bare 16 digits would read as XXH64's.
constexpr bool WrittenTagged(Algorithm a) { return a == Algorithm::Xxh3; }
