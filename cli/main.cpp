#include <csignal>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {
void OnInterrupt(int) { RequestInterrupt(); }
}  // namespace

int main(int argc, char** argv) {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
