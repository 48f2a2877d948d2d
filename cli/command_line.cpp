#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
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
#include "job/input_file.h"

namespace {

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

// BLAKE3's key for --keyed: exactly 32 bytes, raw, all of standard input.
// Says why on err when standard input holds anything else.
std::optional<Blake3Mode> ReadKey(std::FILE* err) {
  std::uint8_t key[33];
  std::size_t got = 0;
  while (got < sizeof key) {
    const ssize_t n = read(STDIN_FILENO, key + got, sizeof key - got);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      WriteMessage(err,
                   std::string("cannot read the key from standard input: ") + std::strerror(errno));
      return std::nullopt;
    }
    got += static_cast<std::size_t>(n);
  }
  if (got != 32) {
    WriteMessage(
        err, got > 32 ? "more than 32 key bytes on standard input"
                      : "expected 32 key bytes on standard input, found " + std::to_string(got));
    return std::nullopt;
  }
  std::uint8_t exact[32];
  std::copy(key, key + 32, exact);
  return Blake3KeyedMode(exact);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  RunStop stop;
  return RunCommandLine(args, out, err, stop);
}

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   RunStop& stop) {
  std::optional<Options> options = ParseOptions(args, err);
  if (!options) return ExitUsage;
  if (options->Keyed) {
    const std::optional<Blake3Mode> keyed = ReadKey(err);
    if (!keyed) return ExitSomeFileFailed;
    options->Settings.SetBlake3(*keyed);
  }
  // A failed write stops the run as Ctrl+C does; the write error is what is
  // reported.
  Output output(
      out, [&stop] { stop.Ask(0); },
      options->TheMode == Options::Mode::Hash ? options->ChecksumLineEnd() : '\n');
  Session session{*options, output, err, stop, RegularFileOn(::fileno(out))};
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
  // As coreutils closes a standard input it read, and finds it was closed.
  if (session.ReadStandardInput && ClosedAtStart(STDIN_FILENO) && !stop.Asked()) {
    WriteMessage(err, std::string(StandardInputName) + ": " + std::strerror(EBADF));
    session.Failed = true;
  }
  const bool written = output.Finish();
  // A write a signal cut short is no write error.
  if (const std::optional<int> signal = stop.Signal()) return ExitBySignal + *signal;
  if (!written) {
    WriteMessage(err, "write error: " + output.Reason());
    return ExitSomeFileFailed;
  }
  return session.Failed ? ExitSomeFileFailed : ExitOk;
}
