/*
 * Runs veritond-cli in a forked child and returns its outputs, how it ended and its peak memory.
 * Run makes the pipes and forks; the child applies the settings in BecomeProgram and execs, while
 * the parent serves its pipe ends in one poll loop. The loop ends when both outputs are closed,
 * and only then is the child reaped.
 */
#include "program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

namespace clitest {

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Runs in the child and never returns: 126 means the folder could not be entered, 127 that exec
// failed. The copies dup2 makes lose O_CLOEXEC, so they outlive exec while the pipes' own
// descriptors close.
[[noreturn]] void BecomeProgram(const ProgramRun& run, int in, int out, int err) {
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::signal(SIGPIPE, run.IgnoreBrokenPipe ? SIG_IGN : SIG_DFL);
  if (run.DescriptorLimit) {
    const rlimit limit{static_cast<rlim_t>(*run.DescriptorLimit),
                       static_cast<rlim_t>(*run.DescriptorLimit)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  if (!run.WorkingDirectory.empty() && ::chdir(run.WorkingDirectory.c_str()) != 0) ::_exit(126);
  // putenv keeps the pointer, so the strings must live until exec; run holds them.
  for (const std::string& variable : run.Environment) ::putenv(const_cast<char*>(variable.c_str()));
  std::vector<char*> argv = {const_cast<char*>(VERITOND_CLI_PATH)};
  for (const std::string& arg : run.Args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(VERITOND_CLI_PATH, argv.data());
  ::_exit(127);
}

}  // namespace

ProgramResult Run(const ProgramRun& run) {
  // A program that ends before reading all its input must not end this one.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  Check(::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0 && ::pipe2(err, O_CLOEXEC) == 0,
        "pipe");
  int outTarget = out[1];
  if (!run.StdoutPath.empty()) {
    outTarget = ::open(run.StdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(outTarget >= 0, "open stdout");
  }
  const pid_t child = ::fork();
  Check(child >= 0, "fork");
  if (child == 0) BecomeProgram(run, in[0], outTarget, err[1]);
  ::close(in[0]);
  ::close(err[1]);
  // The parent must give up its write ends, or reading would never come to an end of file.
  if (outTarget != out[1]) ::close(outTarget);
  ::close(out[1]);
  if (run.ReaderGone) ::close(out[0]);

  // Feeds standard input and drains both outputs at once, so no pipe fills.
  ProgramResult result;
  // With no input the pipe is closed at once, so the child reads an end of file; poll skips a
  // descriptor of -1.
  int input = run.Input.empty() ? -1 : in[1];
  if (input < 0)
    ::close(in[1]);
  else
    ::fcntl(input, F_SETFL, O_NONBLOCK);
  int reading[2] = {run.ReaderGone ? -1 : out[0], err[0]};
  std::string* into[2] = {&result.Out, &result.Err};
  std::size_t written = 0;
  const auto start = std::chrono::steady_clock::now();
  bool interrupted = false;
  while (reading[0] >= 0 || reading[1] >= 0) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (run.Interrupt && !interrupted && elapsed >= *run.Interrupt) {
      ::kill(child, SIGINT);
      interrupted = true;
    }
    if (elapsed > std::chrono::minutes(1)) {
      ::kill(child, SIGKILL);
      ADD_FAILURE() << "veritond-cli did not end within a minute";
    }
    pollfd fds[3] = {{reading[0], POLLIN, 0}, {reading[1], POLLIN, 0}, {input, POLLOUT, 0}};
    // The 20 ms limit brings the loop back to the clock even when the child is silent, so the
    // interrupt and the kill come on time.
    if (::poll(fds, 3, 20) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(reading[i], buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(reading[i]);
        reading[i] = -1;
      }
    }
    if (fds[2].revents != 0) {
      const ssize_t n = ::write(input, run.Input.data() + written, run.Input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // A failed write, as when the child has ended early, drops the rest of the input.
      if (n < 0 || written == run.Input.size()) {
        ::close(input);
        input = -1;
      }
    }
  }
  if (input >= 0) ::close(input);
  int status = 0;
  rusage usage{};
  Check(::wait4(child, &status, 0, &usage) == child, "wait");
  result.Exited = WIFEXITED(status);
  result.Status = result.Exited ? WEXITSTATUS(status) : WTERMSIG(status);
  result.PeakKiB = usage.ru_maxrss;
  return result;
}

}  // namespace clitest
