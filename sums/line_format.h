#pragma once

#include <string>

#include "sums/checksum_line.h"

// The line in its own form, without a line end, as ParseChecksumLine reads
// it back: GNU "hex  name", tag "TAG (name) = hex" with the tag of the first
// candidate, SFV "name HEX". A GNU or tag line's name is escaped where it
// must be. The value is written in the letter case it is held in, but for
// SFV's capitals.
// How GNU's tools may be told to write a line: "hex *name" for a binary
// read (-b), and the name as it stands (-z, whose lines end in NUL, so that
// no name needs its line feeds escaped).
struct LineStyle {
  bool BinaryMark = false;
  bool EscapeName = true;
};

std::string FormatChecksumLine(const ChecksumLine& line, LineStyle style = {});
