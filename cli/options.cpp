#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/messages.h"
#include "digest/algorithm_names.h"
#include "sums/expected_value.h"

const char* const kUsage =
    "Usage: veritond-cli [OPTION]... [FILE]...\n"
    "Computes the CRC-32, MD5, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512,\n"
    "RIPEMD-160 and WHIRLPOOL values of each FILE in one read pass, or of those\n"
    "chosen. With no FILE, or when FILE is -, reads standard input.\n"
    "\n"
    "  -a, --algorithms LIST  compute the algorithms listed, e.g. -a sha256,md5\n"
    "      --crc32, --md5, --sha1, --sha224, --sha256, --sha384, --sha512,\n"
    "      --ripemd160, --whirlpool   compute that algorithm (any several)\n"
    "  -r, --recursive        hash every file below each FILE that is a directory\n"
    "      --tag              write BSD-style lines: \"SHA256 (FILE) = value\"\n"
    "      --untagged         write \"value  FILE\" lines (the default)\n"
    "  -b, --binary           mark the lines \"value *FILE\", as for binary reading\n"
    "  -t, --text             mark the lines \"value  FILE\" (the default)\n"
    "  -z, --zero             end each output line with NUL, not newline, and\n"
    "                         write names unescaped; with --check, read such lines\n"
    "      --lower, --upper   hexadecimal digits in small or capital letters\n"
    "      --compare VALUE    tell which algorithm's value of each FILE equals VALUE\n"
    "                         (hex, \"0x\" hex, a sha256sum line or a tag line)\n"
    "  -c, --check            read checksums from the FILEs and check them\n"
    "      --audit SUMS [DIR]...   tell what changed in the tree since SUMS was made\n"
    "      --update SUMS [DIR]...  audit, then add the new and moved files to SUMS\n"
    "\n"
    "With one algorithm the lines are sha256sum's, \"value  FILE\"; with several,\n"
    "each FILE's name, then \"NAME : VALUE\" per algorithm.\n"
    "\n"
    "When checking:\n"
    "      --ignore-missing   don't fail or report status for missing files\n"
    "      --quiet            don't print OK for each successfully verified file\n"
    "      --status           don't output anything, status code shows success\n"
    "      --strict           exit non-zero for improperly formatted checksum lines\n"
    "  -w, --warn             warn about improperly formatted checksum lines\n"
    "\n"
    "When auditing or updating (--quiet and --status as when checking):\n"
    "      --verbose          print OK for each listed file that is unchanged\n"
    "      --prune            with --update, drop the lines of missing files\n"
    "Names in SUMS are taken relative to SUMS's folder, which is also the DIR\n"
    "walked when none is given. Each file that is not as listed gets a line:\n"
    "\"NAME: CHANGED\", \"NAME: MISSING\", \"NAME: NEW\" or \"OLD: MOVED to NEW\".\n"
    "Make the list once, audit it later, take the new files in:\n"
    "  cd photos && veritond-cli --sha256 -r . > SHA256SUMS\n"
    "  veritond-cli --audit photos/SHA256SUMS\n"
    "  veritond-cli --update photos/SHA256SUMS\n"
    "\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and the engines' paths and exit\n"
    "\n"
    "Exit status: 0 when every file was hashed (and checked or compared true;\n"
    "audited: nothing differs), 1 when any was not, 2 for a wrong command line,\n"
    "130 after Ctrl+C.\n";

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
  kFirstAlgorithm,  // then one code per algorithm, in the table's order
};

// The long options, those of the algorithms taken from their table.
const std::vector<option>& LongOptions() {
  static const std::vector<option> options = [] {
    std::vector<option> all = {
        {"algorithms", required_argument, nullptr, 'a'},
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

class Parser {
 public:
  explicit Parser(std::FILE* err) : err_(err) {}

  std::optional<Options> Parse(const std::vector<std::string>& args);

 private:
  bool Fail(const std::string& message) {
    WriteMessage(err_, message);
    std::fprintf(err_, "Try '%s --help' for more information.\n", std::string(ProgramName).c_str());
    return false;
  }
  bool Take(int code, const char* value);
  bool TakeList(std::string_view list);
  // --warn, --quiet and --status: the last one given wins, as in GNU's tools.
  bool Report(Options::Reporting reporting) {
    checkOnly_ = true;
    options_.Quiet = reporting == Options::Reporting::Quiet;
    options_.Status = reporting == Options::Reporting::Status;
    options_.Warn = reporting == Options::Reporting::Warn;
    return true;
  }
  bool Consistent();

  std::FILE* err_;
  Options options_;
  bool checking_ = false;
  bool comparing_ = false;
  bool checkOnly_ = false;  // an option that means something only with --check
  bool auditing_ = false;
  bool updating_ = false;
  bool auditOnly_ = false;
  bool readingMode_ = false;  // --binary or --text, the last given
  bool text_ = false;  // --text  // an option that means something only with --audit or --update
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

bool Parser::Take(int code, const char* value) {
  switch (code) {
    case 'a':
      return TakeList(value);
    case 'c':
      checking_ = true;
      return true;
    case 'r':
      options_.Recursive = true;
      return true;
    case 'w':
      return Report(Options::Reporting::Warn);
    case kLower:
      options_.Case = Options::LetterCase::Lower;
      return true;
    case kUpper:
      options_.Case = Options::LetterCase::Upper;
      return true;
    case kTag:
      options_.Tag = true;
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
      comparing_ = true;
      const std::optional<std::string> hex = ParseExpectedValue(value);
      if (!hex) return Fail("'" + std::string(value) + "' is no digest value");
      options_.CompareValue = *hex;
      return true;
    }
    case kQuiet:
      return Report(Options::Reporting::Quiet);
    case kStatus:
      return Report(Options::Reporting::Status);
    case kIgnoreMissing:
      checkOnly_ = options_.IgnoreMissing = true;
      return true;
    case kStrict:
      checkOnly_ = options_.Strict = true;
      return true;
    case kAudit:
      auditing_ = true;
      return true;
    case kUpdate:
      updating_ = true;
      return true;
    case kVerbose:
      auditOnly_ = options_.Verbose = true;
      return true;
    case kPrune:
      auditOnly_ = options_.Prune = true;
      return true;
    case kHelp:
      options_.TheMode = Options::Mode::Help;
      return true;
    case kVersion:
      options_.TheMode = Options::Mode::Version;
      return true;
    default:
      if (code >= kFirstAlgorithm && code < kFirstAlgorithm + AlgorithmCount) {
        options_.Chosen.Add(Algorithms[static_cast<std::size_t>(code - kFirstAlgorithm)].Id);
        return true;
      }
      return false;
  }
}

bool Parser::Consistent() {
  if (checking_ && comparing_) return Fail("--check and --compare do not go together");
  if (checking_ && options_.Tag) return Fail("the --tag option is meaningless when checking");
  if (checking_ && readingMode_)
    return Fail("the --binary and --text options are meaningless when verifying checksums");
  if (options_.Tag && text_) return Fail("--tag does not support --text mode");
  if (comparing_ && options_.Tag) return Fail("--tag and --compare do not go together");
  if (checking_ && options_.Recursive) return Fail("--recursive is meaningless when checking");
  const bool auditing = auditing_ || updating_;
  if (auditing_ && updating_) return Fail("--audit and --update do not go together");
  if (auditing && (checking_ || comparing_ || options_.Tag || options_.Recursive))
    return Fail("--audit and --update go with no --check, --compare, --tag or --recursive");
  if (auditing && (options_.IgnoreMissing || options_.Strict))
    return Fail("--ignore-missing and --strict go with --check");
  if (checkOnly_ && !checking_ && !auditing)
    return Fail("--quiet, --status, --ignore-missing, --strict and --warn go with --check");
  if (auditOnly_ && !auditing) return Fail("--verbose and --prune go with --audit or --update");
  if (options_.Prune && !updating_) return Fail("--prune goes with --update");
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
  for (int code;
       (code = getopt_long(argc, argv.data(), ":a:bcrtwz", LongOptions().data(), nullptr)) != -1;) {
    const std::string word = argv[static_cast<std::size_t>(optind - 1)];
    // getopt's own words, as GNU's tools print them.
    const bool isLong = word.starts_with("--");
    const std::string letter(1, static_cast<char>(optopt));
    const std::string longName = word.substr(0, word.find('='));
    if (code == ':') {
      Fail(isLong ? "option '" + longName + "' requires an argument"
                  : "option requires an argument -- '" + letter + "'");
      return std::nullopt;
    }
    if (code == '?') {
      Fail(!isLong       ? "invalid option -- '" + letter + "'"
           : optopt != 0 ? "option '" + longName + "' doesn't allow an argument"
                         : "unrecognized option '" + word + "'");
      return std::nullopt;
    }
    if (!Take(code, optarg)) return std::nullopt;
    // As GNU tools do, help and version win over whatever else is given.
    if (options_.TheMode != Options::Mode::Hash) return options_;
  }
  if (!Consistent()) return std::nullopt;
  if (checking_) options_.TheMode = Options::Mode::Check;
  if (comparing_) options_.TheMode = Options::Mode::Compare;
  if (auditing_) options_.TheMode = Options::Mode::Audit;
  if (updating_) options_.TheMode = Options::Mode::Update;
  for (int i = optind; i < argc; ++i)
    options_.Files.emplace_back(argv[static_cast<std::size_t>(i)]);
  if ((auditing_ || updating_) && (options_.Files.empty() || options_.Files.front() == "-")) {
    Fail("--audit and --update need a checksum file");
    return std::nullopt;
  }
  if (options_.Files.empty()) options_.Files.emplace_back("-");
  return options_;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::FILE* err) {
  return Parser(err).Parse(args);
}
