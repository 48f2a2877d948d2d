#pragma once

// What a file's name says of it as a checksum file, the one reading of such
// names: the algorithms it tells, and whether it is a list named after its
// algorithm ("SHA256SUMS"), a name with an algorithm's ending ("x.sha256"),
// or a list that names no algorithm (Gentoo's "x.DIGESTS", "CHECKSUMS").
// Names are read without regard to letter case, in the spellings people and
// tools publish: "sha256sum.txt", "SHA256SUMS.asc", Node.js's
// "SHASUMS256.txt", Arch's "sha256sums.txt", "x.sha256sum"; and a browser's
// second copy of one ("SHA256SUMS (1)", "SHA256SUMS(1)", "SHA256SUMS-1",
// "sha256sum (1).txt") reads as the first.

#include <cstddef>
#include <string_view>

#include "digest/algorithms.h"

struct ChecksumFileName {
  enum class Kind {
    None,     // no checksum file's name
    Named,    // a list named after its algorithms: "SHA256SUMS"
    Ending,   // a name with an algorithm's ending, or a list's: "x.sha256", "x.DIGESTS"
    Checksum  // holds "CHECKSUM" (Fedora's "...-CHECKSUM", "CHECKSUMS")
  };
  Kind What = Kind::None;
  // Those the name tells; none for a list whose lines or sections tell.
  AlgorithmSet Algorithms;
  // With Kind::Named and no Algorithms: the algorithm a list's name tells
  // that is none of the table's, as the name spells it ("b2" of
  // "b2sums.txt" before BLAKE2b is one).
  std::string_view Unknown;
  // With Kind::Ending: what stands before the ending, a sidecar's file name
  // ("x.iso" of "x.iso.sha256" and of "x.iso.sha256 (1)"; "x.iso (1)" of
  // "x.iso (1).sha256", a copy's, which is x.iso's too).
  std::string_view Stem;

  // Whether it is the sidecar of the file named fileName.
  bool IsSidecarOf(std::string_view fileName) const;
};

// name: a file name without its folder.
ChecksumFileName ReadChecksumFileName(std::string_view name);
