#include "cli/command_line.h"

#include <atomic>
#include <optional>

#include "build_info.h"
#include "cli/output_format.h"
#include "cli/terminal_progress.h"
#include "digest/engine_paths.h"
#include "job/expected_value.h"
#include "job/hash_job.h"

namespace {

std::atomic<bool> interrupted{false};

constexpr const char* kUsage =
    "Usage: veritond-cli [--lower] [--tag | --check VALUE] FILE...\n"
    "Computes the CRC-32, MD5, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512,\n"
    "RIPEMD-160 and WHIRLPOOL values of each FILE in one read pass.\n"
    "\n"
    "  --lower          write hexadecimal digits in small letters\n"
    "  --tag            write \"NAME (FILE) = VALUE\" lines, for checksum files\n"
    "  --check VALUE    tell which algorithm's value of each FILE equals VALUE\n"
    "                   (hex, \"0x\" hex, a sha256sum line or a tag line);\n"
    "                   exit status 0 only when every FILE matches\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

struct Options {
  bool lower = false;
  bool tag = false;
  std::optional<std::string> expected;  // hex in small letters, with --check
  std::vector<std::string> files;
};

bool UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "veritond-cli: %s\n%s", message.c_str(), kUsage);
  return false;
}

// The version, and the code each engine runs on this processor, so that a
// bug report says what ran.
void PrintVersion(std::FILE* out) {
  std::fprintf(out, "veritond-cli %s (build %s)\nEngine paths on this processor:\n",
               VERITOND_VERSION, VERITOND_BUILD_NUMBER);
  for (const AlgorithmInfo& info : Algorithms) {
    const std::string_view path = PathName(PathOf(info.Id));
    std::fprintf(out, "  %-11.*s %.*s\n", static_cast<int>(info.Caption.size()),
                 info.Caption.data(), static_cast<int>(path.size()), path.data());
  }
}

// Returns false on a usage error, which it has reported.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::FILE* err) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--lower") {
      options.lower = true;
    } else if (arg == "--tag") {
      options.tag = true;
    } else if (arg == "--check") {
      if (i + 1 == args.size()) return UsageError(err, "--check needs a VALUE");
      options.expected = ParseExpectedValue(args[++i]);
      if (!options.expected) return UsageError(err, "'" + args[i] + "' is no digest value");
    } else {
      return UsageError(err, "unknown option '" + arg + "'");
    }
  }
  if (options.tag && options.expected)
    return UsageError(err, "--tag and --check do not go together");
  if (options.files.empty()) return UsageError(err, "no file given");
  return true;
}

// Prints what the options ask for about one hashed file; false when it did
// not match the expected value.
bool Report(const HashResults& results, const Options& options, bool first, std::FILE* out) {
  if (options.expected) {
    const int row = FindMatchingRow(results, *options.expected);
    const PrintableName name(results.FileName);
    std::fprintf(out, "%s%s: %s\n", name.Escaped ? "\\" : "", name.Text.c_str(),
                 row < 0 ? "no match" : ResultRows[static_cast<std::size_t>(row)].Caption);
    return row >= 0;
  }
  if (options.tag) {
    PrintTagLines(results, out);
  } else {
    if (!first) std::fputc('\n', out);
    PrintBlock(results, out);
  }
  return true;
}

}  // namespace

void RequestInterrupt() {
  interrupted = true;
  KeepRunning = false;
}

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help") {
      std::fputs(kUsage, out);
      return ExitOk;
    }
    if (arg == "--version") {
      PrintVersion(out);
      return ExitOk;
    }
  }
  Options options;
  if (!ParseOptions(args, options, err)) return ExitUsage;

  int status = ExitOk;
  bool first = true;
  for (const std::string& file : options.files) {
    if (interrupted) return ExitInterrupted;
    HashResults results;
    results.FileName = file;
    results.UpperHex = !options.lower;
    TerminalProgress progress(err);
    TMyThread(true, results, progress).Execute();

    const std::string printable = PrintableName(file).Text;
    switch (progress.HowItEnded()) {
      case TerminalProgress::Ending::Finished:
        if (!Report(results, options, first, out)) status = ExitSomeFileFailed;
        first = false;
        break;
      case TerminalProgress::Ending::Stopped:
        return ExitInterrupted;
      case TerminalProgress::Ending::ReadFailed:
        std::fprintf(err, "veritond-cli: cannot read '%s': %s\n", printable.c_str(),
                     progress.Reason().c_str());
        status = ExitSomeFileFailed;
        break;
      case TerminalProgress::Ending::NotOpened:
      case TerminalProgress::Ending::None:
        std::fprintf(err, "veritond-cli: cannot open '%s': %s\n", printable.c_str(),
                     progress.Reason().c_str());
        status = ExitSomeFileFailed;
        break;
    }
  }
  std::fflush(out);
  return interrupted ? ExitInterrupted : status;
}
