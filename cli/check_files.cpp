#include "cli/check_files.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "cli/messages.h"
#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "job/file_kind.h"
#include "job/value_match.h"
#include "sums/checksum_file.h"
#include "sums/file_algorithms.h"

namespace {

// One checksum file, checked line by line. Consecutive lines that name the
// same file (a --tag file's lines, say) share one read of it.
class ChecksumFileCheck {
 public:
  ChecksumFileCheck(Session& session, std::string path)
      : session_(session), options_(session.Given), path_(std::move(path)) {}

  void Run() {
    std::FILE* file = path_ == "-" ? stdin : std::fopen(path_.c_str(), "rb");
    if (file == nullptr) {
      session_.Report(CannotUse(path_, std::strerror(errno)));
      return;
    }
    const auto close = [](std::FILE* opened) {
      if (opened != stdin) std::fclose(opened);
    };
    const std::unique_ptr<std::FILE, decltype(close)> closer(file, close);
    {
      OrderedJobs jobs(session_.Stop, nullptr, [this](HashTask& task) { Report(task); });
      ReadLines(file, jobs);
      if (!group_.empty()) Submit(jobs);
      jobs.Finish();
    }
    if (!session_.Stop) Summarise();
  }

 private:
  void ReadLines(std::FILE* file, OrderedJobs& jobs) {
    ChecksumFileReader reader(file, AlgorithmsForChecksumFile(options_.Chosen, path_),
                              options_.Zero ? '\0' : '\n');
    while (!session_.Stop) {
      const std::optional<ParsedLine> parsed = reader.Next();
      if (!parsed) {
        if (reader.Error() != 0) session_.Report(CannotUse(path_, std::strerror(reader.Error())));
        return;
      }
      if (parsed->Kind == LineKind::Improper) {
        ++improper_;
        if (options_.Warn) {
          WriteMessage(session_.Err, ImproperLine(path_, reader.LineNumber(), options_.Chosen));
        }
      } else if (parsed->Kind == LineKind::Checksum) {
        ++formatted_;
        if (!group_.empty() &&
            (group_.front().Name != parsed->Line.Name || group_.size() == AlgorithmCount ||
             !AskLengths(parsed->Line, groupSettings_))) {
          Submit(jobs);
        }
        if (group_.empty()) AskLengths(parsed->Line, groupSettings_);
        group_.push_back(parsed->Line);
      }
    }
  }

  void Submit(OrderedJobs& jobs) {
    HashTask task;
    task.Name = group_.front().Name;
    task.StandardInput = task.Name == "-";  // as GNU's tools read it
    for (const ChecksumLine& line : group_) task.Wanted = task.Wanted | line.Candidates;
    task.Settings = groupSettings_;
    groups_.push_back(std::move(group_));
    group_.clear();
    groupSettings_ = {};
    jobs.Add(std::move(task));
  }

  void Report(HashTask& task) {
    const std::vector<ChecksumLine> lines = std::move(groups_.front());
    groups_.pop_front();
    if (session_.Stop) return;
    switch (task.Outcome.What) {
      case TaskOutcome::Kind::Hashed:
      case TaskOutcome::Kind::ChangedWhileRead:
        for (const ChecksumLine& line : lines) ReportValue(task, line);
        break;
      case TaskOutcome::Kind::Stopped:
        break;
      case TaskOutcome::Kind::Failed:
        if (options_.IgnoreMissing && KindOfPath(task.Name, Links::NotFollowed).Missing()) break;
        WriteMessage(session_.Err, FailureMessage(task.Name, task.Outcome.Failure));
        for (std::size_t i = 0; i < lines.size(); ++i) {
          ++unreadable_;
          Line(task.Name, "FAILED open or read", true);
        }
        break;
    }
  }

  void ReportValue(HashTask& task, const ChecksumLine& line) {
    ++verified_;
    if (task.Outcome.What == TaskOutcome::Kind::ChangedWhileRead) {
      ++changed_;
      Line(task.Name, "FAILED (changed while read)", true);
      return;
    }
    const bool matches =
        MatchingAlgorithm(task.Results, task.Others, line.Candidates, line.Hex).has_value();
    if (!matches) ++mismatched_;
    Line(task.Name, matches ? "OK" : "FAILED", !matches);
  }

  void Line(const std::string& name, const char* status, bool failed) {
    if (options_.Status || (options_.Quiet && !failed)) return;
    session_.Out.Write(FormatCheckLine(name, status));
  }

  void Summarise() {
    if (formatted_ == 0) {
      session_.Report(Quoted(path_) + ": no properly formatted checksum lines found");
      return;
    }
    const auto warn = [&](int n, const char* one, const char* many) {
      if (n == 0) return;
      if (!options_.Status) WriteMessage(session_.Err, "WARNING: " + Counted(n, one, many));
    };
    warn(improper_, "line is improperly formatted", "lines are improperly formatted");
    warn(unreadable_, "listed file could not be read", "listed files could not be read");
    warn(mismatched_, "computed checksum did NOT match", "computed checksums did NOT match");
    warn(changed_, "listed file changed while it was read",
         "listed files changed while they were read");
    if (unreadable_ + mismatched_ + changed_ > 0 || (options_.Strict && improper_ > 0))
      session_.Failed = true;
    if (options_.IgnoreMissing && verified_ + unreadable_ == 0)
      session_.Report(Quoted(path_) + ": no file was verified");
  }

  Session& session_;
  const Options& options_;
  const std::string path_;
  std::vector<ChecksumLine> group_;               // lines still to submit
  EngineSettings groupSettings_;                  // the lengths they ask
  std::deque<std::vector<ChecksumLine>> groups_;  // submitted, in order
  int formatted_ = 0, improper_ = 0, verified_ = 0, unreadable_ = 0, mismatched_ = 0, changed_ = 0;
};

}  // namespace

void CheckFiles(Session& session) {
  for (const std::string& path : session.Given.Files) {
    if (session.Stop) return;
    ChecksumFileCheck(session, path).Run();
  }
}
