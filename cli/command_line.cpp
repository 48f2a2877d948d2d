#include "cli/command_line.h"

#include <atomic>

#include "build_info.h"
#include "cli/check_files.h"
#include "cli/hash_files.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/session.h"
#include "digest/engine_paths.h"
#include "job/job_globals.h"

namespace {

std::atomic<bool> interrupted{false};

// The version, and the code each engine runs on this processor, so that a
// bug report says what ran.
void PrintVersion(Output& out) {
  out.Write("veritond-cli " VERITOND_VERSION " (build " VERITOND_BUILD_NUMBER
            ")\nEngine paths on this processor:\n");
  for (const AlgorithmInfo& info : Algorithms) {
    std::string line = "  " + std::string(info.Caption);
    line.resize(14, ' ');
    line += PathName(PathOf(info.Id));
    out.Write(line + '\n');
  }
}

}  // namespace

void RequestInterrupt() {
  interrupted = true;
  KeepRunning = false;
}

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const std::optional<Options> options = ParseOptions(args, err);
  if (!options) return ExitUsage;
  Output output(out);
  Session session{*options, output, err, interrupted};
  switch (options->TheMode) {
    case Options::Mode::Help:
      output.Write(kUsage);
      break;
    case Options::Mode::Version:
      PrintVersion(output);
      break;
    case Options::Mode::Check:
      CheckFiles(session);
      break;
    case Options::Mode::Hash:
    case Options::Mode::Compare:
      HashFiles(session);
      break;
  }
  if (!output.Finish() && !output.ReaderGone()) {
    WriteMessage(err, "write error: " + output.Reason());
    return ExitSomeFileFailed;
  }
  if (interrupted) return ExitInterrupted;
  return session.Failed || output.Failed() ? ExitSomeFileFailed : ExitOk;
}
