#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/digest_text.h"
#include "sums/expected_value.h"

// What the command line asks for.
struct Options {
  enum class Mode { Hash, Check, Compare, Audit, Update, Help, Version };
  // What a check or an audit writes: every line, every line but OK
  // (--quiet), nothing (--status), or every line and a warning for each
  // improperly formatted one (--warn). The last of them given wins, as in
  // GNU's tools.
  enum class Reporting { Every, Quiet, Status, Warn };

  Mode TheMode = Mode::Hash;
  AlgorithmSet Chosen;  // empty: the window's (hashing) or what each line needs (checking)
  // -l: the value length of each chosen algorithm whose length may vary;
  // --derive-key: BLAKE3's mode (with --keyed, set once the key is read).
  EngineSettings Settings;
  bool Keyed = false;              // BLAKE3's key, 32 bytes, comes raw on standard input
  bool NoNames = false;            // values alone, one to a line
  bool Raw = false;                // the one value's bytes themselves
  std::optional<LetterCase> Case;  // --lower or --upper; none: as the layout writes values
  bool Tag = false;
  bool Binary = false;  // "value *name" lines
  // -z: checksum lines, written or read, end in NUL, and their names stand
  // unescaped.
  bool Zero = false;
  bool Recursive = false;
  // With --compare: the values given, one or several (sums/expected_value.h).
  std::vector<ExpectedValue> CompareValues;
  // Checking: GNU's options of the same names.
  Reporting Says = Reporting::Every;
  bool IgnoreMissing = false;
  bool Strict = false;
  // Auditing: OK lines too; updating: lines of missing files dropped.
  bool Verbose = false;
  bool Prune = false;
  // "-" for standard input; none given: "-". Auditing: the checksum file,
  // then the folders.
  std::vector<std::string> Files;
  bool NoFileNamed = false;  // Files is the "-" put there for want of one

  bool Auditing() const { return TheMode == Mode::Audit || TheMode == Mode::Update; }
  // Where checksum lines end, and whether their names are escaped.
  char ChecksumLineEnd() const { return Zero ? '\0' : '\n'; }
  bool EscapedNames() const { return !Zero; }
};

// Reads args (the program name excluded) in the GNU way: options and files in
// any order, "--" ending the options, short options joined ("-rc"), values
// after "=" or as the next argument. On a wrong command line says why on err
// and returns nothing.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::FILE* err);
