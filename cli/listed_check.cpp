#include "cli/listed_check.h"

#include "job/file_kind.h"
#include "job/value_match.h"

HashTask TaskFor(const LineGroup& group, std::string path) {
  HashTask task;
  task.Name = std::move(path);
  task.Wanted = group.Wanted;
  task.Settings = group.Settings;
  return task;
}

std::optional<CheckStatus> LineStatus(const HashTask& task, const ChecksumLine& line) {
  switch (task.Outcome.What) {
    case TaskOutcome::Kind::Hashed:
      return MatchingAlgorithm(task.Results, task.Others, line.Candidates, line.Hex)
                 ? CheckStatus::Ok
                 : CheckStatus::Failed;
    case TaskOutcome::Kind::ChangedWhileRead:
      return CheckStatus::ChangedWhileRead;
    case TaskOutcome::Kind::Failed:
      // A dangling link is something, and unreadable.
      return !task.StandardInput && KindOfPath(task.Name, Links::NotFollowed).Missing()
                 ? CheckStatus::Missing
                 : CheckStatus::Unreadable;
    case TaskOutcome::Kind::Stopped:
      break;
  }
  return std::nullopt;
}
