#include "cli/check_files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "cli/checksum_list.h"
#include "cli/listed_check.h"
#include "cli/messages.h"
#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "sums/file_algorithms.h"

namespace {

// One checksum file, checked line by line. Consecutive lines that name the
// same file (a --tag file's lines, say) share one read of it.
class ChecksumFileCheck {
 public:
  ChecksumFileCheck(Session& session, const std::string& path)
      : session_(session), options_(session.Given), list_(path) {}

  void Run() {
    if (!list_.Open()) {
      session_.Report(CannotUse(list_.Shown(), std::strerror(list_.Error())));
      return;
    }
    if (list_.IsStandardInput()) session_.ReadStandardInput = true;
    ChecksumList::Read read;
    {
      OrderedJobs jobs(session_.Stop.Flag(), nullptr, [this](HashTask& task) { Report(task); });
      const auto improper = [this](int number) {
        if (options_.Says == Options::Reporting::Warn)
          WriteMessage(session_.Err, ImproperLine(list_.Shown(), number, options_.Chosen));
      };
      read = list_.ReadGroups(
          AlgorithmsForChecksumFile(options_.Chosen, list_.Path()), options_.ChecksumLineEnd(),
          session_.Stop, [&](LineGroup& group) { Submit(jobs, group); }, improper);
      jobs.Finish();
    }
    if (read.Failed) {
      session_.Report(CannotRead(list_.Shown()));
      return;
    }
    if (!session_.Stop.Asked()) Summarise(read);
  }

 private:
  void Submit(OrderedJobs& jobs, LineGroup& group) {
    HashTask task = TaskFor(group, group.Name());
    task.StandardInput = task.Name == "-";  // as GNU's tools read it
    if (task.StandardInput) session_.ReadStandardInput = true;
    groups_.push_back(std::move(group.Lines));
    // The system refuses a path of PATH_MAX bytes or more. Such a name is
    // said so at once, never held among the names of queued tasks, so that
    // lines of long names take the memory of one.
    if (task.Name.size() >= PATH_MAX) {
      task.Read = false;
      task.Outcome = TaskOutcome::FailedWith({FailedAt::Open, FailureCause::System, ENAMETOOLONG});
      jobs.Finish();
      jobs.Add(std::move(task));
      jobs.Finish();
      return;
    }
    jobs.Add(std::move(task));
  }

  void Report(HashTask& task) {
    const std::vector<ChecksumLine> lines = std::move(groups_.front());
    groups_.pop_front();
    if (session_.Stop.Asked()) return;
    for (const ChecksumLine& line : lines) {
      std::optional<CheckStatus> status = LineStatus(task, line);
      if (!status) return;
      if (status == CheckStatus::Missing) {
        if (options_.IgnoreMissing) return;
        status = CheckStatus::Unreadable;
      }
      // One message for the file, however many lines name it.
      if (status == CheckStatus::Unreadable && &line == &lines.front())
        WriteMessage(session_.Err, FailureMessage(task.Name, task.Outcome.Failure));
      Count(*status);
      const bool failed = status != CheckStatus::Ok;
      if (options_.Says == Options::Reporting::Status ||
          (options_.Says == Options::Reporting::Quiet && !failed))
        continue;
      session_.Out.Write(FormatCheckLine(task.Name, *status));
    }
  }

  void Count(CheckStatus status) {
    switch (status) {
      case CheckStatus::Unreadable:
        ++unreadable_;
        return;
      case CheckStatus::Failed:
        ++mismatched_;
        break;
      case CheckStatus::ChangedWhileRead:
        ++changed_;
        break;
      default:
        break;
    }
    ++verified_;
  }

  void Summarise(const ChecksumList::Read& read) {
    if (read.Formatted == 0) {
      session_.Report(Quoted(list_.Shown()) + ": no properly formatted checksum lines found");
      return;
    }
    const auto warn = [&](const std::string& warning) {
      if (options_.Says != Options::Reporting::Status) WriteMessage(session_.Err, warning);
    };
    if (read.Improper > 0) warn(ImproperLines(read.Improper));
    if (unreadable_ > 0)
      warn(Warning(unreadable_, "listed file could not be read", "listed files could not be read"));
    if (mismatched_ > 0) {
      warn(Warning(mismatched_, "computed checksum did NOT match",
                   "computed checksums did NOT match"));
    }
    if (changed_ > 0) {
      warn(Warning(changed_, "listed file changed while it was read",
                   "listed files changed while they were read"));
    }
    if (unreadable_ + mismatched_ + changed_ > 0 || (options_.Strict && read.Improper > 0))
      session_.Failed = true;
    if (options_.IgnoreMissing && verified_ + unreadable_ == 0)
      session_.Report(Quoted(list_.Shown()) + ": no file was verified");
  }

  Session& session_;
  const Options& options_;
  ChecksumList list_;
  std::deque<std::vector<ChecksumLine>> groups_;  // submitted, in order
  int verified_ = 0, unreadable_ = 0, mismatched_ = 0, changed_ = 0;
};

}  // namespace

void CheckFiles(Session& session) {
  for (const std::string& path : session.Given.Files) {
    if (session.Stop.Asked()) return;
    ChecksumFileCheck(session, path).Run();
  }
}
