#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/messages.h"
#include "digest/algorithm_names.h"
#include "digest/cksum.h"
#include "sums/checksum_line.h"
#include "sums/expected_value.h"

namespace {

// Long options that have no short form take codes past the characters.
enum Code : int {
  kLower = 256,
  kUpper,
  kTag,
  kUntagged,
  kCompare,
  kQuiet,
  kStatus,
  kIgnoreMissing,
  kStrict,
  kAudit,
  kUpdate,
  kVerbose,
  kPrune,
  kHelp,
  kVersion,
  kKeyed,
  kDeriveKey,
  kNoNames,
  kRaw,
  kFirstAlgorithm,  // then one code per algorithm, in the table's order
};

// The long options, those of the algorithms taken from their table.
const std::vector<option>& LongOptions() {
  static const std::vector<option> options = [] {
    std::vector<option> all = {
        {"algorithms", required_argument, nullptr, 'a'},
        {"length", required_argument, nullptr, 'l'},
        {"check", no_argument, nullptr, 'c'},
        {"recursive", no_argument, nullptr, 'r'},
        {"warn", no_argument, nullptr, 'w'},
        {"lower", no_argument, nullptr, kLower},
        {"upper", no_argument, nullptr, kUpper},
        {"tag", no_argument, nullptr, kTag},
        {"untagged", no_argument, nullptr, kUntagged},
        {"binary", no_argument, nullptr, 'b'},
        {"text", no_argument, nullptr, 't'},
        {"zero", no_argument, nullptr, 'z'},
        {"compare", required_argument, nullptr, kCompare},
        {"quiet", no_argument, nullptr, kQuiet},
        {"status", no_argument, nullptr, kStatus},
        {"ignore-missing", no_argument, nullptr, kIgnoreMissing},
        {"strict", no_argument, nullptr, kStrict},
        {"audit", no_argument, nullptr, kAudit},
        {"update", no_argument, nullptr, kUpdate},
        {"verbose", no_argument, nullptr, kVerbose},
        {"prune", no_argument, nullptr, kPrune},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {"keyed", no_argument, nullptr, kKeyed},
        {"derive-key", required_argument, nullptr, kDeriveKey},
        {"no-names", no_argument, nullptr, kNoNames},
        {"raw", no_argument, nullptr, kRaw},
    };
    for (std::size_t i = 0; i < Algorithms.size(); ++i) {
      all.push_back({Algorithms[i].OptionName.data(), no_argument, nullptr,
                     kFirstAlgorithm + static_cast<int>(i)});
    }
    all.push_back({nullptr, 0, nullptr, 0});
    return all;
  }();
  return options;
}

// An option's long name, from the code getopt gives for it.
std::string LongName(int code) {
  for (const option& known : LongOptions()) {
    if (known.name != nullptr && known.val == code) return "--" + std::string(known.name);
  }
  return {};
}

// The long options a word abbreviates ("--st" of --status and --strict).
std::vector<std::string> Abbreviated(std::string_view word) {
  const std::string_view given = word.substr(2, word.find('=') - 2);
  std::vector<std::string> names;
  for (const option& known : LongOptions()) {
    if (known.name != nullptr && std::string_view(known.name).starts_with(given))
      names.push_back("--" + std::string(known.name));
  }
  return names;
}

// getopt's own words for what it refused, as GNU's tools print them.
std::string Refusal(int code, std::string_view word, int letterCode) {
  const bool isLong = word.starts_with("--");
  const std::string letter(1, static_cast<char>(letterCode));
  if (code == ':') {
    return isLong ? "option '" + LongName(letterCode) + "' requires an argument"
                  : "option requires an argument -- '" + letter + "'";
  }
  if (!isLong) return "invalid option -- '" + letter + "'";
  if (letterCode != 0) return "option '" + LongName(letterCode) + "' doesn't allow an argument";
  const std::vector<std::string> names = Abbreviated(word);
  if (names.size() < 2) return "unrecognized option '" + std::string(word) + "'";
  std::string ambiguous = "option '" + std::string(word) + "' is ambiguous; possibilities:";
  for (const std::string& name : names) ambiguous += " '" + name + "'";
  return ambiguous;
}

// The option that asks for a mode.
std::string_view OptionOf(Options::Mode mode) {
  switch (mode) {
    case Options::Mode::Check:
      return "--check";
    case Options::Mode::Compare:
      return "--compare";
    case Options::Mode::Audit:
      return "--audit";
    case Options::Mode::Update:
      return "--update";
    case Options::Mode::Hash:
    case Options::Mode::Help:
    case Options::Mode::Version:
      break;
  }
  return {};
}

class Parser {
 public:
  explicit Parser(std::FILE* err) : err_(err) {}

  std::optional<Options> Parse(const std::vector<std::string>& args);

 private:
  using Mode = Options::Mode;

  bool Fail(const std::string& message) {
    WriteMessage(err_, message);
    std::fprintf(err_, "Try '%s --help' for more information.\n", std::string(ProgramName).c_str());
    return false;
  }
  bool Take(int code, const char* value);
  bool TakeList(std::string_view list);
  bool TakeLength(std::string_view bits);
  // -l for every chosen algorithm whose length may vary.
  bool SetLengths();
  // Without -l, the compared value's length for each chosen algorithm whose
  // length may vary and allows it ("-a blake2b --compare" of a 256-bit value).
  void SetCompareLengths();
  // --check, --compare, --audit or --update; two different ones clash.
  bool AskMode(Mode mode) {
    if (options_.TheMode == Mode::Hash) options_.TheMode = mode;
    if (options_.TheMode != mode && !clash_) clash_ = {options_.TheMode, mode};
    return true;
  }
  bool Report(Options::Reporting reporting) {
    options_.Says = reporting;
    return true;
  }
  // The first option given that means something only with --check, in
  // the order GNU's tools tell it.
  std::string_view CheckOnlyOption() const;
  bool Consistent();
  // --keyed and --derive-key: BLAKE3 alone where nothing is chosen.
  bool ChooseBlake3();

  std::FILE* err_;
  Options options_;
  std::optional<std::pair<Mode, Mode>> clash_;  // the first two modes asked that clash
  bool readingMode_ = false;                    // --binary or --text, since the last --tag
  bool text_ = false;                           // --text
  std::optional<std::uint32_t> lengthBits_;     // -l
  bool derived_ = false;                        // --derive-key
};

bool Parser::TakeList(std::string_view list) {
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<Algorithm> algorithm = AlgorithmNamed(name);
    if (!algorithm) return Fail("unknown algorithm '" + std::string(name) + "'");
    options_.Chosen.Add(*algorithm);
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

bool Parser::TakeLength(std::string_view bits) {
  std::uint32_t n = 0;
  const bool number = !bits.empty() && bits.size() <= 6 &&
                      bits.find_first_not_of("0123456789") == std::string_view::npos;
  for (const char digit : number ? bits : std::string_view{})
    n = 10 * n + static_cast<std::uint32_t>(digit - '0');
  if (!number) return Fail("invalid length: '" + std::string(bits) + "'");
  if (n % 8 != 0) return Fail("length is not a multiple of 8");
  // As cksum and b2sum take it, 0 asks for the default length.
  lengthBits_ = n == 0 ? std::nullopt : std::optional<std::uint32_t>(n);
  return true;
}

bool Parser::SetLengths() {
  if (!lengthBits_) return true;
  std::string variable;
  bool anyVariable = false;
  for (const AlgorithmInfo& info : Algorithms) {
    if (!info.Length.Variable()) continue;
    variable += (variable.empty() ? "" : ", ") + std::string(info.OptionName);
    if (!options_.Chosen.Has(info.Id)) continue;
    if (!info.Length.Allows(*lengthBits_ / 8)) {
      return Fail("maximum digest length for '" + std::string(info.Caption) + "' is " +
                  std::to_string(8 * info.Length.Most) + " bits");
    }
    options_.Settings.SetOutputBytes(info.Id, *lengthBits_ / 8);
    anyVariable = true;
  }
  if (!anyVariable) {
    return Fail(variable.empty() ? "--length is not supported"
                                 : "--length is only supported with " + variable);
  }
  return true;
}

void Parser::SetCompareLengths() {
  if (options_.TheMode != Mode::Compare || lengthBits_ || options_.Chosen.Empty()) return;
  for (const ExpectedValue& value : options_.CompareValues) {
    AskLengths({ChecksumForm::Gnu,
                LineAlgorithms{options_.Chosen, true}.Fitting(value.Hex.size()),
                value.Hex,
                {}},
               options_.Settings);
  }
}

bool Parser::Take(int code, const char* value) {
  switch (code) {
    case 'a':
      return TakeList(value);
    case 'l':
      return TakeLength(value);
    case 'c':
      return AskMode(Mode::Check);
    case 'r':
      options_.Recursive = true;
      return true;
    case 'w':
      return Report(Options::Reporting::Warn);
    case kLower:
      options_.Case = LetterCase::Small;
      return true;
    case kUpper:
      options_.Case = LetterCase::Capital;
      return true;
    case kTag:
      // As in GNU's tools, a --binary or --text before it is forgotten.
      options_.Tag = true;
      options_.Binary = readingMode_ = text_ = false;
      return true;
    case kUntagged:
      options_.Tag = false;
      return true;
    case 'b':
    case 't':
      options_.Binary = code == 'b';
      readingMode_ = true;
      text_ = code == 't';
      return true;
    case 'z':
      options_.Zero = true;
      return true;
    case kCompare: {
      AskMode(Mode::Compare);
      options_.CompareValues = ParseExpectedValues(value);
      if (options_.CompareValues.empty())
        return Fail("'" + std::string(value) + "' is no digest value");
      return true;
    }
    case kQuiet:
      return Report(Options::Reporting::Quiet);
    case kStatus:
      return Report(Options::Reporting::Status);
    case kIgnoreMissing:
      options_.IgnoreMissing = true;
      return true;
    case kStrict:
      options_.Strict = true;
      return true;
    case kAudit:
      return AskMode(Mode::Audit);
    case kUpdate:
      return AskMode(Mode::Update);
    case kVerbose:
      options_.Verbose = true;
      return true;
    case kPrune:
      options_.Prune = true;
      return true;
    case kHelp:
      options_.TheMode = Mode::Help;
      return true;
    case kVersion:
      options_.TheMode = Mode::Version;
      return true;
    case kKeyed:
      options_.Keyed = true;
      return true;
    case kDeriveKey:
      derived_ = true;
      options_.Settings.SetBlake3(Blake3DeriveKeyMode(value));
      return true;
    case kNoNames:
      options_.NoNames = true;
      return true;
    case kRaw:
      options_.Raw = true;
      return true;
    default:
      if (code >= kFirstAlgorithm && code < kFirstAlgorithm + AlgorithmCount) {
        options_.Chosen.Add(Algorithms[static_cast<std::size_t>(code - kFirstAlgorithm)].Id);
        return true;
      }
      return false;
  }
}

std::string_view Parser::CheckOnlyOption() const {
  using Reporting = Options::Reporting;
  if (options_.IgnoreMissing) return "--ignore-missing";
  switch (options_.Says) {
    case Reporting::Status:
      return "--status";
    case Reporting::Warn:
      return "--warn";
    case Reporting::Quiet:
      return "--quiet";
    case Reporting::Every:
      break;
  }
  if (options_.Strict) return "--strict";
  return {};
}

bool Parser::Consistent() {
  if (clash_) {
    return Fail(std::string(OptionOf(clash_->first)) + " and " +
                std::string(OptionOf(clash_->second)) + " do not go together");
  }
  const Mode mode = options_.TheMode;
  const bool checking = mode == Mode::Check, auditing = options_.Auditing();
  // In the order GNU's tools tell them.
  if (options_.Tag && text_) return Fail("--tag does not support --text mode");
  if (checking && options_.Tag)
    return Fail("the --tag option is meaningless when verifying checksums");
  if (checking && readingMode_)
    return Fail("the --binary and --text options are meaningless when verifying checksums");
  const std::string_view checkOnly = CheckOnlyOption();
  if (!checking && !auditing && !checkOnly.empty()) {
    return Fail("the " + std::string(checkOnly) +
                " option is meaningful only when verifying checksums");
  }
  if (mode == Mode::Compare && options_.Tag) return Fail("--tag and --compare do not go together");
  if (checking && options_.Recursive) return Fail("--recursive is meaningless when checking");
  if (auditing && (options_.Tag || options_.Recursive))
    return Fail("--audit and --update go with no --tag or --recursive");
  if (auditing && (options_.IgnoreMissing || options_.Strict))
    return Fail("--ignore-missing and --strict go with --check");
  if ((options_.Verbose || options_.Prune) && !auditing)
    return Fail("--verbose and --prune go with --audit or --update");
  if (options_.Prune && mode != Mode::Update) return Fail("--prune goes with --update");
  // cksum's own sums have no lines to check against, as in cksum.
  const bool cksumSums =
      std::any_of(CksumLineForms.begin(), CksumLineForms.end(),
                  [&](const CksumLineForm& form) { return options_.Chosen.Has(form.Id); });
  if (cksumSums && (checking || auditing || mode == Mode::Compare))
    return Fail("--check, --compare, --audit and --update are not supported with crc, sysv or bsd");
  if (options_.Keyed && derived_) return Fail("--keyed and --derive-key do not go together");
  if ((options_.NoNames || options_.Raw) && mode != Mode::Hash)
    return Fail("--no-names and --raw go with no --check, --compare, --audit or --update");
  if ((options_.NoNames || options_.Raw) && options_.Tag)
    return Fail("--no-names and --raw do not go with --tag");
  return true;
}

bool Parser::ChooseBlake3() {
  if (!options_.Keyed && !derived_) return true;
  if (options_.Chosen.Empty()) options_.Chosen.Add(Algorithm::Blake3);
  if (!options_.Chosen.Has(Algorithm::Blake3))
    return Fail("--keyed and --derive-key go with BLAKE3");
  return true;
}

std::optional<Options> Parser::Parse(const std::vector<std::string>& args) {
  std::vector<std::string> words = {std::string(ProgramName)};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  optind = 0;  // a fresh scan, as every call is one command line
  opterr = 0;  // the messages are ours, on err
  const int argc = static_cast<int>(words.size());
  for (int code; (code = getopt_long(argc, argv.data(), ":a:bcl:rtwz", LongOptions().data(),
                                     nullptr)) != -1;) {
    if (code == ':' || code == '?') {
      Fail(Refusal(code, argv[static_cast<std::size_t>(optind - 1)], optopt));
      return std::nullopt;
    }
    if (!Take(code, optarg)) return std::nullopt;
    // As GNU tools do, help and version win over whatever else is given.
    if (options_.TheMode == Mode::Help || options_.TheMode == Mode::Version) return options_;
  }
  if (!Consistent() || !ChooseBlake3() || !SetLengths()) return std::nullopt;
  SetCompareLengths();
  for (int i = optind; i < argc; ++i)
    options_.Files.emplace_back(argv[static_cast<std::size_t>(i)]);
  if (options_.Auditing() && (options_.Files.empty() || options_.Files.front() == "-")) {
    Fail("--audit and --update need a checksum file");
    return std::nullopt;
  }
  if (options_.Files.empty()) {
    options_.Files.emplace_back("-");
    options_.NoFileNamed = true;
  }
  if (options_.Keyed &&
      std::find(options_.Files.begin(), options_.Files.end(), "-") != options_.Files.end()) {
    Fail("standard input holds the key with --keyed: name the files to read");
    return std::nullopt;
  }
  if (options_.Raw &&
      (options_.Files.size() != 1 || options_.Recursive || options_.Chosen.Count() != 1)) {
    Fail("--raw writes the value of one algorithm, of one input");
    return std::nullopt;
  }
  return options_;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::FILE* err) {
  return Parser(err).Parse(args);
}
