#include "cli/command_line.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "build_info.h"
#include "cli/audit_tree.h"
#include "cli/check_files.h"
#include "cli/hash_files.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "digest/paths/path_table.h"
#include "job/engine_units.h"
#include "job/job_globals.h"

namespace {

std::atomic<bool> interrupted{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from signal handlers");

// "  name" padded to width, then the path.
void WritePath(Output& out, const std::string& name, std::size_t width, EnginePath path) {
  std::string line = "  " + name;
  line.resize(std::max(width, line.size() + 1), ' ');
  line += PathName(path);
  out.Write(line + '\n');
}

// The version, and the code each engine and each joint kernel runs on this
// processor, so that a bug report says what ran.
void PrintVersion(Output& out) {
  out.Write("veritond-cli " VERITOND_VERSION " (build " VERITOND_BUILD_NUMBER
            ")\nEngine paths on this processor:\n");
  for (const AlgorithmInfo& info : Algorithms) {
    WritePath(out, std::string(info.Caption), 14, PathOf(info.Id));
  }
  out.Write("Joint kernels:\n");
  std::size_t width = 0;
  for (const AlgorithmSet members : JointKernelMembers) {
    width = std::max(width, NameOf(members).size() + 4);
  }
  for (const AlgorithmSet members : JointKernelMembers) {
    WritePath(out, NameOf(members), width, UnitPath(members));
  }
}

}  // namespace

void RequestStop(int signal) {
  // The first signal names the stop; none names a stop for a failed write.
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
  interrupted = true;
  KeepRunning = false;
}

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const std::optional<Options> options = ParseOptions(args, err);
  if (!options) return ExitUsage;
  // A failed write stops the run as Ctrl+C does; the write error is what is
  // reported.
  Output output(
      out, [] { RequestStop(0); },
      options->Zero && options->TheMode == Options::Mode::Hash ? '\0' : '\n');
  Session session{*options, output, err, interrupted};
  switch (options->TheMode) {
    case Options::Mode::Help:
      output.Write(Usage());
      break;
    case Options::Mode::Version:
      PrintVersion(output);
      break;
    case Options::Mode::Check:
      CheckFiles(session);
      break;
    case Options::Mode::Audit:
    case Options::Mode::Update:
      AuditTree(session);
      break;
    case Options::Mode::Hash:
    case Options::Mode::Compare:
      HashFiles(session);
      break;
  }
  const bool written = output.Finish();
  // A write a signal cut short is no write error.
  if (stopSignal != 0) return ExitBySignal + stopSignal;
  if (!written) {
    WriteMessage(err, "write error: " + output.Reason());
    return ExitSomeFileFailed;
  }
  return session.Failed ? ExitSomeFileFailed : ExitOk;
}
