#include "cli_fixture.h"

#include <sys/wait.h>

#include <stdexcept>

#include "cli/command_line.h"
#include "support/engines.h"

namespace clitest {

Capture::Capture() : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("no scratch file");
}

Capture::~Capture() { std::fclose(file_); }

std::string Capture::Take() {
  std::fflush(file_);
  std::string text;
  std::fseek(file_, taken_, SEEK_SET);
  for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
  taken_ = std::ftell(file_);
  return text;
}

int CliTest::Run(const std::vector<std::string>& args) {
  return RunCommandLine(args, out.File(), err.File());
}

std::string CliTest::Value(Algorithm algorithm, const oracle::Bytes& message) {
  return oracle::Hex(engines::Reference(algorithm, message));
}

ShellResult Shell(const std::string& command, const std::string& folder) {
  const std::string full = "cd " + Quoted(folder) + " && " + command;
  std::FILE* pipe = ::popen(full.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  ShellResult result{0, {}};
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.Out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace clitest
