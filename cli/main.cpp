#include <csignal>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "job/input_file.h"

namespace {
RunStop stop;
void OnStopSignal(int signal) { stop.Ask(signal); }
}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();

  // Without SA_RESTART, so that a read the signal hits returns at once;
  // every other read waits in short spells and sees the stop soon.
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr, stop);
}
