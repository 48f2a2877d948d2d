#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "digest/engine.h"
#include "job/digest_text.h"

// What the command line asks for.
struct Options {
  enum class Mode { Hash, Check, Compare, Audit, Update, Help, Version };
  enum class Reporting { Quiet, Status, Warn };

  Mode TheMode = Mode::Hash;
  AlgorithmSet Chosen;  // empty: the window's (hashing) or what each line needs (checking)
  // -l: the value length of each chosen algorithm whose length may vary.
  EngineSettings Settings;
  std::optional<LetterCase> Case;  // --lower or --upper; none: as the layout writes values
  bool Tag = false;
  bool Binary = false;  // "value *name" lines
  bool Zero = false;    // lines end in NUL, names unescaped
  bool Recursive = false;
  std::string CompareValue;  // hex in small letters, with --compare
  // Checking: GNU's options of the same names.
  bool Quiet = false;
  bool Status = false;
  bool IgnoreMissing = false;
  bool Strict = false;
  bool Warn = false;
  // Auditing: OK lines too; updating: lines of missing files dropped.
  bool Verbose = false;
  bool Prune = false;
  // "-" for standard input; none given: "-". Auditing: the checksum file,
  // then the folders.
  std::vector<std::string> Files;
};

// Reads args (the program name excluded) in the GNU way: options and files in
// any order, "--" ending the options, short options joined ("-rc"), values
// after "=" or as the next argument. On a wrong command line says why on err
// and returns nothing.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::FILE* err);
