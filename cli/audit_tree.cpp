#include "cli/audit_tree.h"

#include <cstring>
#include <deque>
#include <thread>

#include "cli/audit_list.h"
#include "cli/audit_moves.h"
#include "cli/audit_summary.h"
#include "cli/audit_walk.h"
#include "cli/checksum_list.h"
#include "cli/listed_check.h"
#include "cli/messages.h"
#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "cli/update_sums.h"
#include "sums/file_algorithms.h"

namespace {

// The status of a file by every line naming it: Changed where any value
// does not match.
std::optional<CheckStatus> FileStatus(const HashTask& task,
                                      const std::vector<ChecksumLine>& lines) {
  std::optional<CheckStatus> status;
  for (const ChecksumLine& line : lines) {
    status = LineStatus(task, line);
    if (status == CheckStatus::Failed) return CheckStatus::Changed;
    if (status != CheckStatus::Ok) return status;
  }
  return status;
}

// The parts in the order they run: the list read, the tree walked while
// the listed files are checked, the unlisted files taken (read for moves
// and new lines where needed), the summary, the update.
class TreeAudit {
 public:
  explicit TreeAudit(Session& session)
      : session_(session),
        options_(session.Given),
        updating_(options_.TheMode == Options::Mode::Update),
        list_(options_.Files.front()),
        places_(list_.Path()),
        ownKey_(ListPlaces::Key(places_.NameOf(list_.Path()))) {}

  void Run() {
    if (!Open()) return;
    listed_ = ReadAuditList(list_, AlgorithmsForChecksumFile(options_.Chosen, list_.Path()),
                            options_.ChecksumLineEnd(), session_.Stop, ownKey_);
    if (listed_.Read.Failed) {
      session_.Report(CannotRead(list_.Shown()));
      return;
    }
    form_.emplace(listed_.FirstFilesForm(),
                  options_.Chosen | AlgorithmsOfChecksumFile(list_.Path()));
    if (updating_ && form_->Wanted().Empty()) {
      session_.Report(Quoted(list_.Path()) +
                      ": no algorithm to write new lines in; choose one with -a");
      return;
    }
    UnlistedFiles found;
    {
      const std::jthread walking([this, &found] { found = WalkUnlisted(Tree(), session_.Stop); });
      CheckListed();
    }
    if (!session_.Stop.Asked()) TakeUnlisted(found);
    if (session_.Stop.Asked()) return;
    for (const ListedFile& file : listed_.Files) {
      if (file.Now == CheckStatus::Missing) Line(file.Name(), CheckStatus::Missing);
    }
    Summarise();
    if (updating_) Update();
  }

 private:
  // The list, and for an update its lock, so that two updates of one list
  // run one after the other and neither loses the other's lines.
  bool Open() {
    if (!list_.Open()) {
      session_.Report(CannotUse(list_.Shown(), std::strerror(list_.Error())));
      return false;
    }
    if (!updating_) return true;
    const auto waiting = [this] {
      if (options_.Says != Options::Reporting::Status)
        WriteMessage(session_.Err, Quoted(list_.Path()) + ": waiting for another update of it");
    };
    if (!list_.LockForUpdate(session_.Stop, waiting)) {
      session_.Report(LeftAsItWas(list_.Path(), std::strerror(list_.Error())));
      return false;
    }
    RemoveLeftTemporaries(session_, list_);
    return true;
  }

  WalkedTree Tree() const {
    std::vector<std::string> roots(options_.Files.begin() + 1, options_.Files.end());
    if (roots.empty()) roots.push_back(places_.Folder());
    std::vector<FileIdentity> passOver = session_.OutputFiles();
    passOver.push_back({list_.Status().st_dev, list_.Status().st_ino});
    return {std::move(roots), places_, listed_, ownKey_, std::move(passOver)};
  }

  void CheckListed() {
    OrderedJobs jobs(session_.Stop.Flag(), nullptr, [this](HashTask& task) { Checked(task); });
    for (const ListedFile& file : listed_.Files) {
      if (session_.Stop.Asked()) break;
      jobs.Add(TaskFor(file.Lines, places_.PathOf(file.Name())));
    }
    jobs.Finish();
  }

  void Checked(HashTask& task) {
    const std::size_t index = checked_++;
    ListedFile& file = listed_.Files[index];
    if (session_.Stop.Asked()) return;
    file.Now = FileStatus(task, file.Lines.Lines);
    if (!file.Now) return;
    switch (*file.Now) {
      case CheckStatus::Ok:
        form_->Learn(file.Lines.Lines, task);
        break;
      case CheckStatus::Missing:
        missing_.Add(listed_.Files, index);
        return;  // said once the unlisted files are taken: it may have moved
      case CheckStatus::Unreadable:
        WriteMessage(session_.Err, FailureMessage(file.Name(), task.Outcome.Failure));
        break;
      default:
        break;
    }
    Line(file.Name(), *file.Now);
  }

  void TakeUnlisted(UnlistedFiles& found) {
    for (const auto& [name, reason] : found.Unreadable) Unreadable(name, CannotUse(name, reason));
    const bool read = updating_ || !missing_.Empty();
    const AlgorithmSet wanted = missing_.Wanted() | (updating_ ? form_->Wanted() : AlgorithmSet());
    // New lines take the list's lengths; so do the values a moved file is known by.
    const EngineSettings settings = form_->Settings(options_.Settings);
    OrderedJobs jobs(session_.Stop.Flag(), nullptr, [this](HashTask& task) { Unlisted(task); });
    for (UnlistedFiles::File& file : found.Files) {
      if (session_.Stop.Asked()) break;
      if (!read) {
        New(file.Name);
        continue;
      }
      names_.push_back(std::move(file.Name));
      HashTask task;
      task.Name = std::move(file.Path);
      task.Wanted = wanted;
      task.Settings = settings;
      jobs.Add(std::move(task));
    }
    jobs.Finish();
  }

  void Unlisted(HashTask& task) {
    const std::string name = std::move(names_.front());
    names_.pop_front();
    if (session_.Stop.Asked()) return;
    switch (task.Outcome.What) {
      case TaskOutcome::Kind::Hashed:
        if (const std::optional<std::size_t> moved = missing_.FoundIn(task, listed_.Files)) {
          ListedFile& file = listed_.Files[*moved];
          file.Now = CheckStatus::Moved;
          ++counts_.Moved;
          Write(FormatMoveLine(file.Name(), name));
        } else {
          New(name);
        }
        if (updating_) {
          for (ChecksumLine& line : form_->LinesFor(name, task)) added_.push_back(std::move(line));
        }
        break;
      case TaskOutcome::Kind::ChangedWhileRead:
        // No value of it is worth a line, and it is no file that moved.
        ++changedWhileRead_;
        New(name);
        session_.Report(ChangedWhileRead(name));
        break;
      case TaskOutcome::Kind::Failed:
        Unreadable(name, FailureMessage(name, task.Outcome.Failure));
        break;
      case TaskOutcome::Kind::Stopped:
        break;
    }
  }

  // What could not be read, said on standard error and by its line.
  void Unreadable(const std::string& name, const std::string& message) {
    ++counts_.Unreadable;
    session_.Report(message);
    Line(name, CheckStatus::Unreadable);
  }

  void New(const std::string& name) {
    ++counts_.New;
    Line(name, CheckStatus::New);
  }

  // OK lines with --verbose only, and none with --quiet or --status.
  void Line(const std::string& name, CheckStatus status) {
    if (status == CheckStatus::Ok &&
        (!options_.Verbose || options_.Says == Options::Reporting::Quiet))
      return;
    Write(FormatCheckLine(name, status));
  }

  void Write(const std::string& line) {
    if (options_.Says != Options::Reporting::Status) session_.Out.Write(line);
  }

  void Summarise() {
    counts_.Listed = static_cast<int>(listed_.Files.size());
    for (const ListedFile& file : listed_.Files) {
      if (!file.Now) continue;
      switch (*file.Now) {
        case CheckStatus::Ok:
          ++counts_.Ok;
          break;
        case CheckStatus::ChangedWhileRead:
          ++changedWhileRead_;
          [[fallthrough]];
        case CheckStatus::Changed:
          ++counts_.Changed;
          break;
        case CheckStatus::Missing:
          ++counts_.Missing;
          break;
        case CheckStatus::Unreadable:
          ++counts_.Unreadable;
          break;
        default:
          break;
      }
    }
    counts_.DuplicateLines = listed_.Duplicates;
    counts_.ImproperLines = listed_.Read.Improper;
    if (options_.Says != Options::Reporting::Status) WriteSummary(session_.Err, counts_);
    // An update takes the new and moved files in; what it keeps differs still.
    const int taken = updating_ ? 0 : counts_.New + counts_.Moved;
    const int kept = options_.Prune ? 0 : counts_.Missing;
    if (counts_.Changed + kept + counts_.Unreadable + taken > 0) session_.Failed = true;
  }

  // Replaces the list only when every file it is to say something of was
  // read, and every line of it was understood: else a line could be lost,
  // or one added for a file it lists in a line not understood.
  void Update() {
    const auto leave = [this](const std::string& why) {
      session_.Report(LeftAsItWas(list_.Path(), why));
    };
    if (const int failures = counts_.Unreadable + changedWhileRead_; failures > 0)
      return leave(Counted(failures, "file could not be read", "files could not be read"));
    if (listed_.Read.Improper > 0) {
      return leave(
          ImproperLineCount(listed_.Read.Improper) +
          (listed_.Read.ImproperHeldNul ? " (lines that end in NUL are read with -z)" : ""));
    }
    SumsChanges changes;
    for (const ListedFile& file : listed_.Files) {
      const bool gone =
          file.Now == CheckStatus::Moved || (options_.Prune && file.Now == CheckStatus::Missing);
      if (gone)
        changes.Dropped.insert(file.Lines.LineNumbers.begin(), file.Lines.LineNumbers.end());
    }
    changes.Added = std::move(added_);
    if (changes.Dropped.empty() && changes.Added.empty()) return;
    UpdateChecksumFile(session_, list_, changes, options_.ChecksumLineEnd(),
                       {.EscapeName = options_.EscapedNames()});
  }

  Session& session_;
  const Options& options_;
  const bool updating_;
  ChecksumList list_;
  const ListPlaces places_;
  const std::string ownKey_;  // the list's own name in it
  AuditList listed_;
  std::optional<NewLineForm> form_;
  MissingFiles missing_;
  std::size_t checked_ = 0;        // listed files handed back so far
  std::deque<std::string> names_;  // of the unlisted files being read, in order
  std::vector<ChecksumLine> added_;
  AuditCounts counts_;
  int changedWhileRead_ = 0;  // listed or not
};

}  // namespace

void AuditTree(Session& session) { TreeAudit(session).Run(); }
