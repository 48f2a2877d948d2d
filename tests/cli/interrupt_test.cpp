// Ctrl+C stops veritond-cli between chunks, with the status shells expect.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "job_fixture.h"

namespace {

TEST(Interrupt, StopsTheRunningJobAndExitsWith130) {
  jobtest::TempDir dir;
  // Far more than can be hashed before the signal arrives.
  const std::string big = dir.WriteSparse("big", 64ull << 30);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(VERITOND_CLI_PATH, VERITOND_CLI_PATH, big.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping";
  EXPECT_EQ(WEXITSTATUS(status), 130);
}

}  // namespace
