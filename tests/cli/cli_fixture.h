#pragma once

// What the command-line tests share: veritond-cli run in-process with its
// output captured, a scratch folder, the independent values of a message,
// and other tools run as test oracles.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digest/algorithms.h"
#include "job_fixture.h"
#include "support/oracle.h"

namespace clitest {

// Captures one stream's text.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::FILE* File() { return file_; }
  // Everything written since the last call.
  std::string Take();

 private:
  std::FILE* file_;
  long taken_ = 0;
};

class CliTest : public testing::Test {
 protected:
  int Run(const std::vector<std::string>& args);

  // The value of message as a test oracle computes it, in small letters.
  static std::string Value(Algorithm algorithm, const oracle::Bytes& message);

  jobtest::TempDir dir;
  Capture out, err;
};

// Runs a shell command in folder; its standard output, and its exit status.
struct ShellResult {
  int Status;
  std::string Out;
};
ShellResult Shell(const std::string& command, const std::string& folder);

// Quotes text for the shell.
std::string Quoted(const std::string& text);

}  // namespace clitest
