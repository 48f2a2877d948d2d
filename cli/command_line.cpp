#include "cli/command_line.h"

#include <atomic>

#include "cli/terminal_progress.h"
#include "job/hash_job.h"
#include "veritond_version.h"

namespace {

std::atomic<bool> interrupted{false};

constexpr const char* kUsage =
    "Usage: veritond-cli [--lower] FILE...\n"
    "Computes the CRC-32, MD5, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512,\n"
    "RIPEMD-160 and WHIRLPOOL values of each FILE in one read pass.\n"
    "\n"
    "  --lower    write hexadecimal digits in small letters\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

struct Options {
  bool lower = false;
  std::vector<std::string> files;
};

// Returns false on a usage error, which it has reported.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::FILE* err) {
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      options.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--lower") {
      options.lower = true;
    } else {
      std::fprintf(err, "veritond-cli: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return false;
    }
  }
  if (options.files.empty()) {
    std::fprintf(err, "veritond-cli: no file given\n%s", kUsage);
    return false;
  }
  return true;
}

void PrintValues(const HashResults& results, std::FILE* out) {
  std::fprintf(out, "%s\n", results.FileName.c_str());
  for (int row = 0; row < RowCount; ++row) {
    std::fprintf(out, "%s : %s\n", ResultRows[static_cast<std::size_t>(row)].Caption,
                 RowValueText(results, row).c_str());
  }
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
      std::fprintf(out, "veritond-cli %s (build %s)\n", VERITOND_VERSION, VERITOND_BUILD_NUMBER);
      return ExitOk;
    }
  }
  Options options;
  if (!ParseOptions(args, options, err)) return ExitUsage;

  int status = ExitOk;
  bool printedAny = false;
  for (const std::string& file : options.files) {
    if (interrupted) return ExitInterrupted;
    HashResults results;
    results.FileName = file;
    results.UpperHex = !options.lower;
    TerminalProgress progress(err);
    TMyThread(true, results, progress).Execute();

    switch (progress.HowItEnded()) {
      case TerminalProgress::Ending::Finished:
        if (printedAny) std::fputc('\n', out);
        PrintValues(results, out);
        printedAny = true;
        break;
      case TerminalProgress::Ending::Stopped:
        return ExitInterrupted;
      case TerminalProgress::Ending::ReadFailed:
        std::fprintf(err, "veritond-cli: cannot read '%s': %s\n", file.c_str(), progress.Reason().c_str());
        status = ExitSomeFileFailed;
        break;
      case TerminalProgress::Ending::NotOpened:
      case TerminalProgress::Ending::None:
        std::fprintf(err, "veritond-cli: cannot open '%s': %s\n", file.c_str(), progress.Reason().c_str());
        status = ExitSomeFileFailed;
        break;
    }
  }
  std::fflush(out);
  return interrupted ? ExitInterrupted : status;
}
