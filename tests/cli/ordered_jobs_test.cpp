// Many inputs over the threads in batches: each handed back once, in the
// order given, with its own outcome, whichever thread read it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "cli/ordered_jobs.h"
#include "cli_fixture.h"

namespace {

using clitest::CliTest;

class OrderedJobsTest : public CliTest {};

TEST_F(OrderedJobsTest, EveryInputComesBackOnceInOrderWithItsOwnOutcome) {
  // Far more batches than are held at once, with a file longer than a
  // chunk (left by the calling thread to the others), missing files and
  // placeholders among small files.
  struct Input {
    std::string name;
    oracle::Bytes content;
    bool exists = true;
    bool read = true;
  };
  std::vector<Input> inputs;
  for (int i = 0; i < 2000; ++i) {
    Input input{dir.Path("f" + std::to_string(i)), oracle::FromText(std::to_string(i * 7919))};
    if (i == 700) input.content = oracle::Bytes(ChunkSize + 3, 'b');
    input.exists = i % 97 != 5;
    input.read = i % 251 != 3;
    if (input.exists) dir.Write("f" + std::to_string(i), input.content);
    inputs.push_back(std::move(input));
  }
  const std::atomic<bool> stop{false};
  std::size_t next = 0;
  {
    OrderedJobs jobs(stop, nullptr, [&](HashTask& task) {
      ASSERT_LT(next, inputs.size());
      const Input& input = inputs[next++];
      ASSERT_EQ(task.Name, input.name);
      if (!input.read) {
        EXPECT_EQ(task.Outcome.What, TaskOutcome::Kind::Stopped) << "handed back as it came";
      } else if (!input.exists) {
        EXPECT_EQ(task.Outcome,
                  TaskOutcome::FailedWith({FailedAt::Open, FailureCause::System, ENOENT}));
      } else {
        ASSERT_EQ(task.Outcome.What, TaskOutcome::Kind::Hashed) << task.Name;
        EXPECT_EQ(RowValueText(task.Results, Algorithm::Sha256, LetterCase::Small),
                  Value(Algorithm::Sha256, input.content))
            << task.Name;
      }
    });
    for (const Input& input : inputs) {
      HashTask task;
      task.Name = input.name;
      task.Wanted = {Algorithm::Sha256};
      task.Read = input.read;
      jobs.Add(std::move(task));
    }
    jobs.Finish();
  }
  EXPECT_EQ(next, inputs.size());
}

}  // namespace
