#include "cli/audit_tree.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/messages.h"
#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "cli/tree_walk.h"
#include "cli/update_sums.h"
#include "job/file_kind.h"
#include "job/value_match.h"
#include "sums/checksum_file.h"
#include "sums/file_algorithms.h"

namespace {

namespace fs = std::filesystem;

// A name as a key: "./a//b" and "a/b" name one file.
std::string Key(const std::string& name) { return fs::path(name).lexically_normal().string(); }

std::string FolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The first of a set, in the table's order.
Algorithm FirstOf(AlgorithmSet set) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (set.Has(info.Id)) return info.Id;
  }
  return Algorithms.front().Id;
}

// Whether every line's value is among the task's.
bool AllMatch(const std::vector<ChecksumLine>& lines, const HashTask& task) {
  for (const ChecksumLine& line : lines) {
    if (!MatchingAlgorithm(task.Results, task.Others, line.Candidates, line.Hex)) return false;
  }
  return true;
}

// What the list says of one file (its consecutive lines), and what became of it.
struct ListedFile {
  enum class State { Unseen, Ok, Changed, Unreadable, Missing, Moved };
  std::vector<ChecksumLine> Lines;
  std::vector<int> LineNumbers;
  EngineSettings Settings;  // the value lengths its lines ask
  State Now = State::Unseen;

  const std::string& Name() const { return Lines.front().Name; }
};

class TreeAudit {
 public:
  explicit TreeAudit(Session& session)
      : session_(session),
        options_(session.Given),
        sums_(options_.Files.front()),
        folder_(FolderOf(sums_)),
        here_(fs::current_path()),
        base_((here_ / folder_).lexically_normal()),
        sumsKey_(Key(NameOf(sums_))),
        updating_(options_.TheMode == Options::Mode::Update) {}

  void Run() {
    if (!ReadList()) return;
    if (updating_ && FormAlgorithms().Empty()) {
      session_.Report(Quoted(sums_) + ": no algorithm to write new lines in; choose one with -a");
      return;
    }
    UnlistedFiles found;
    {
      const std::jthread walking([this, &found] { found = WalkTree(); });
      CheckListed();
    }
    if (!session_.Stop) TakeUnlisted(found);
    if (session_.Stop) return;
    for (const ListedFile& file : listed_) {
      if (file.Now == ListedFile::State::Missing) Line(file.Name(), "MISSING");
    }
    Summarise();
    if (updating_) Update();
  }

 private:
  bool ReadList() {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(sums_.c_str(), "rb"),
                                                               std::fclose);
    if (!file) {
      session_.Report(CannotUse(sums_, std::strerror(errno)));
      return false;
    }
    ChecksumFileReader reader(file.get(), AlgorithmsForChecksumFile(options_.Chosen, sums_));
    while (const std::optional<ParsedLine> parsed = reader.Next()) {
      if (parsed->Kind == LineKind::Improper) ++improper_;
      // A list made with -r in its own folder names itself, with no value
      // it can still have.
      if (parsed->Kind != LineKind::Checksum || Key(parsed->Line.Name) == sumsKey_) continue;
      const bool sameFile = !listed_.empty() && listed_.back().Name() == parsed->Line.Name &&
                            listed_.back().Lines.size() < AlgorithmCount &&
                            AskLengths(parsed->Line, listed_.back().Settings);
      if (!sameFile) {
        listed_.emplace_back();
        listedKeys_.insert(Key(parsed->Line.Name));
        AskLengths(parsed->Line, listed_.back().Settings);
      }
      listed_.back().Lines.push_back(parsed->Line);
      listed_.back().LineNumbers.push_back(reader.LineNumber());
    }
    if (reader.Error() != 0) {
      session_.Report(CannotUse(sums_, std::strerror(reader.Error())));
      return false;
    }
    if (!listed_.empty()) form_ = listed_.front().Lines;
    return true;
  }

  // Where a listed name is, from here.
  std::string PathOf(const std::string& name) const {
    if (folder_ == "." || fs::path(name).is_absolute()) return name;
    return (fs::path(folder_) / name).string();
  }

  // A walked path's name as the list would hold it.
  std::string NameOf(const std::string& path) const {
    return (here_ / path).lexically_normal().lexically_relative(base_).string();
  }

  void CheckListed() {
    OrderedJobs jobs(session_.Stop, nullptr, [this](HashTask& task) { Checked(task); });
    for (const ListedFile& file : listed_) {
      if (session_.Stop) break;
      HashTask task;
      task.Name = PathOf(file.Name());
      task.Wanted = Wanted(file);
      task.Settings = file.Settings;
      jobs.Add(std::move(task));
    }
    jobs.Finish();
  }

  void Checked(HashTask& task) {
    ListedFile& file = listed_[checked_++];
    if (session_.Stop) return;
    switch (task.Outcome.What) {
      case TaskOutcome::Kind::Hashed:
        if (AllMatch(file.Lines, task)) {
          file.Now = ListedFile::State::Ok;
          LearnForm(file, task);
          Line(file.Name(), "OK");
        } else {
          file.Now = ListedFile::State::Changed;
          Line(file.Name(), "CHANGED");
        }
        break;
      case TaskOutcome::Kind::ChangedWhileRead:
        file.Now = ListedFile::State::Changed;
        Line(file.Name(), "FAILED (changed while read)");
        break;
      case TaskOutcome::Kind::Failed:
        if (KindOfPath(task.Name, Links::NotFollowed).Missing()) {
          file.Now = ListedFile::State::Missing;
          missingValues_ = missingValues_ | Wanted(file);
          missingByValue_.emplace(file.Lines.front().Hex, checked_ - 1);
          break;
        }
        file.Now = ListedFile::State::Unreadable;
        WriteMessage(session_.Err, FailureMessage(file.Name(), task.Outcome.Failure));
        Line(file.Name(), "FAILED open or read");
        break;
      case TaskOutcome::Kind::Stopped:
        break;
    }
  }

  static AlgorithmSet Wanted(const ListedFile& file) {
    AlgorithmSet wanted;
    for (const ChecksumLine& line : file.Lines) wanted = wanted | line.Candidates;
    return wanted;
  }

  // New lines take the list's form: its first file's lines, each value of
  // the algorithm that matched where a GNU line's length fits two.
  void LearnForm(const ListedFile& file, const HashTask& task) {
    if (formLearnt_ || file.Lines.size() != form_.size()) return;
    for (std::size_t i = 0; i < form_.size(); ++i) {
      form_[i].Candidates = {*MatchingAlgorithm(task.Results, task.Others, file.Lines[i].Candidates,
                                                file.Lines[i].Hex)};
    }
    formLearnt_ = true;
  }

  // The unlisted files of the tree, by path and by name in the list, and
  // what could not be read on the way. Runs beside the check of the listed
  // files, so that the walk costs no time of its own.
  struct UnlistedFiles {
    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::pair<std::string, std::string>> Errors;  // path, reason
  };

  UnlistedFiles WalkTree() const {
    std::vector<std::string> roots(options_.Files.begin() + 1, options_.Files.end());
    if (roots.empty()) roots.push_back(folder_);
    UnlistedFiles found;
    for (const std::string& root : roots) {
      if (!KindOfPath(root, Links::Followed).Is(FileKind::Directory)) {
        found.Errors.emplace_back(root, std::strerror(ENOTDIR));
        continue;
      }
      TreeWalk walk(root, [&found](const std::string& path, const std::string& reason) {
        found.Errors.emplace_back(path, reason);
      });
      while (!session_.Stop) {
        std::optional<std::string> path = walk.Next();
        if (!path) break;
        std::string name = NameOf(*path);
        const std::string key = Key(name);
        if (listedKeys_.contains(key) || key == sumsKey_ || !AlgorithmsOfChecksumFile(name).Empty())
          continue;
        found.Files.emplace_back(std::move(*path), std::move(name));
      }
    }
    return found;
  }

  void TakeUnlisted(UnlistedFiles& found) {
    for (const auto& [path, reason] : found.Errors) session_.Report(CannotUse(path, reason));
    const bool read = updating_ || !missingValues_.Empty();
    const AlgorithmSet wanted = missingValues_ | (updating_ ? FormAlgorithms() : AlgorithmSet());
    // New lines take the list's lengths; so do the values a moved file is known by.
    EngineSettings settings = options_.Settings;
    for (const ChecksumLine& line : form_) AskLengths(line, settings);
    OrderedJobs jobs(session_.Stop, nullptr, [this](HashTask& task) { Unlisted(task); });
    for (auto& [path, name] : found.Files) {
      if (session_.Stop) break;
      if (!read) {
        New(name);
        continue;
      }
      names_.push_back(std::move(name));
      HashTask task;
      task.Name = std::move(path);
      task.Wanted = wanted;
      task.Settings = settings;
      jobs.Add(std::move(task));
    }
    jobs.Finish();
  }

  // The first missing file, in the list's order, whose values results hold,
  // or nullptr. Its candidates are found by value, so that many missing
  // files cost no more than a few; MatchingAlgorithm alone says they match.
  ListedFile* MissingWithValues(const HashTask& task) {
    ListedFile* first = nullptr;
    for (const AlgorithmInfo& info : Algorithms) {
      if (!missingValues_.Has(info.Id)) continue;
      // In small letters, as the reader holds values.
      const auto [from, to] = missingByValue_.equal_range(
          ValueText(task.Results, task.Others, info.Id, LetterCase::Small));
      for (auto it = from; it != to; ++it) {
        ListedFile& file = listed_[it->second];
        if (file.Now == ListedFile::State::Missing && AllMatch(file.Lines, task) &&
            (first == nullptr || &file < first))
          first = &file;
      }
    }
    return first;
  }

  void Unlisted(HashTask& task) {
    const std::string name = std::move(names_.front());
    names_.pop_front();
    if (session_.Stop) return;
    switch (task.Outcome.What) {
      case TaskOutcome::Kind::Hashed:
        if (ListedFile* moved = MissingWithValues(task)) {
          moved->Now = ListedFile::State::Moved;
          ++moved_;
          Write(FormatMoveLine(moved->Name(), name));
        } else {
          New(name);
        }
        Add(name, task);
        break;
      case TaskOutcome::Kind::ChangedWhileRead:
        New(name);
        session_.Report(ChangedWhileRead(name));
        break;
      case TaskOutcome::Kind::Failed:
        New(name);
        session_.Report(FailureMessage(name, task.Outcome.Failure));
        break;
      case TaskOutcome::Kind::Stopped:
        break;
    }
  }

  AlgorithmSet FormAlgorithms() const {
    if (form_.empty()) return options_.Chosen | AlgorithmsOfChecksumFile(sums_);
    AlgorithmSet algorithms;
    for (const ChecksumLine& line : form_) algorithms.Add(FirstOf(line.Candidates));
    return algorithms;
  }

  // The lines an update adds for a file, in the list's form.
  void Add(const std::string& name, const HashTask& task) {
    if (!updating_) return;
    if (form_.empty()) {
      for (const AlgorithmInfo& info : Algorithms) {
        if (FormAlgorithms().Has(info.Id)) form_.push_back({ChecksumForm::Gnu, {info.Id}, "", ""});
      }
    }
    for (const ChecksumLine& line : form_) {
      const Algorithm algorithm = FirstOf(line.Candidates);
      // In small letters, as the reader holds values; SFV's lines are written in capitals.
      added_.push_back({line.Form,
                        {algorithm},
                        ValueText(task.Results, task.Others, algorithm, LetterCase::Small),
                        name});
    }
  }

  void New(const std::string& name) {
    ++new_;
    Line(name, "NEW");
  }

  // OK lines with --verbose only, and none with --quiet or --status.
  void Line(const std::string& name, const char* status) {
    const bool ok = std::strcmp(status, "OK") == 0;
    if (ok && (!options_.Verbose || options_.Quiet)) return;
    Write(FormatCheckLine(name, status));
  }

  void Write(const std::string& line) {
    if (!options_.Status) session_.Out.Write(line);
  }

  int CountOf(ListedFile::State state) const {
    int n = 0;
    for (const ListedFile& file : listed_) n += file.Now == state ? 1 : 0;
    return n;
  }

  void Summarise() {
    using State = ListedFile::State;
    const int changed = CountOf(State::Changed), missing = CountOf(State::Missing),
              unreadable = CountOf(State::Unreadable);
    if (!options_.Status) {
      WriteMessage(session_.Err,
                   Counted(static_cast<int>(listed_.size()), "file listed", "files listed") + ": " +
                       std::to_string(CountOf(State::Ok)) + " OK, " + std::to_string(changed) +
                       " changed, " + std::to_string(missing) + " missing, " +
                       std::to_string(new_) + " new, " + std::to_string(moved_) + " moved, " +
                       std::to_string(unreadable) + " unreadable");
      if (improper_ > 0) {
        WriteMessage(session_.Err, "WARNING: " + Counted(improper_, "line is improperly formatted",
                                                         "lines are improperly formatted"));
      }
    }
    // An update takes the new and moved files in; what it keeps differs still.
    const int taken = updating_ ? 0 : new_ + moved_;
    const int kept = options_.Prune ? 0 : missing;
    if (changed + kept + unreadable + taken > 0) session_.Failed = true;
  }

  void Update() {
    SumsChanges changes;
    for (const ListedFile& file : listed_) {
      const bool gone = file.Now == ListedFile::State::Moved ||
                        (options_.Prune && file.Now == ListedFile::State::Missing);
      if (gone) changes.Dropped.insert(file.LineNumbers.begin(), file.LineNumbers.end());
    }
    changes.Added = std::move(added_);
    if (changes.Dropped.empty() && changes.Added.empty()) return;
    UpdateChecksumFile(session_, sums_, changes);
  }

  Session& session_;
  const Options& options_;
  const std::string sums_;
  const std::string folder_;   // names in the list are relative to it
  const fs::path here_;        // the working folder
  const fs::path base_;        // the list's folder, absolute
  const std::string sumsKey_;  // the list's own name in it
  const bool updating_;
  std::vector<ListedFile> listed_;
  std::unordered_set<std::string> listedKeys_;
  std::vector<ChecksumLine> form_;  // an added file's lines, names and values left out
  bool formLearnt_ = false;
  AlgorithmSet missingValues_;  // the algorithms of the missing files' values
  // Each missing file's first value, to the file's place in listed_.
  std::unordered_multimap<std::string, std::size_t> missingByValue_;
  std::size_t checked_ = 0;        // listed files handed back so far
  std::deque<std::string> names_;  // of the unlisted files being read, in order
  std::vector<ChecksumLine> added_;
  int improper_ = 0, new_ = 0, moved_ = 0;
};

}  // namespace

void AuditTree(Session& session) { TreeAudit(session).Run(); }
