#include "cli/hash_files.h"

#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "cli/tree_walk.h"
#include "job/file_kind.h"
#include "job/value_match.h"

namespace {

bool IsDirectory(const std::string& path) {
  return KindOfPath(path, Links::Followed).Is(FileKind::Directory);
}

// With --compare and no algorithm chosen, only those whose values have the
// compared value's length.
AlgorithmSet AlgorithmsToRun(const Options& options) {
  if (!options.Chosen.Empty()) return options.Chosen;
  if (options.TheMode != Options::Mode::Compare) return AlgorithmSet::Window();
  return WithValueDigits(options.CompareValue.size());
}

class FileHashing {
 public:
  explicit FileHashing(Session& session)
      : session_(session),
        options_(session.Given),
        chosen_(AlgorithmsToRun(options_)),
        layout_(options_.Tag           ? ValueLayout::Tagged
                : chosen_.Count() == 1 ? ValueLayout::Sum
                                       : ValueLayout::Block),
        // Checksum-file lines in small letters, as every tool writes them;
        // the block in capitals, as the window shows them.
        letters_(options_.Case.value_or(layout_ == ValueLayout::Block ? LetterCase::Capital
                                                                      : LetterCase::Small)) {}

  void Run() {
    const bool lone =
        options_.Files.size() == 1 && !(options_.Recursive && IsDirectory(options_.Files.front()));
    OrderedJobs jobs(session_.Stop, lone ? session_.Err : nullptr,
                     [this](HashTask& task) { Write(task); });
    bool readStandardInput = false;
    for (const std::string& file : options_.Files) {
      if (session_.Stop) break;
      if (options_.Recursive && file != "-" && IsDirectory(file)) {
        TreeWalk walk(file, [this](const std::string& path, const std::string& reason) {
          session_.Report(CannotUse(path, reason));
        });
        while (!session_.Stop) {
          std::optional<std::string> path = walk.Next();
          if (!path) break;
          jobs.Add(Task(std::move(*path)));
        }
      } else {
        HashTask task = Task(file);
        task.Source = NameSource::CommandLine;
        // Standard input is read once: a later "-" reads what the first
        // left (nothing, at its end), so it waits until the first is done.
        if (task.StandardInput && readStandardInput) jobs.Finish();
        readStandardInput = readStandardInput || task.StandardInput;
        jobs.Add(std::move(task));
      }
    }
    jobs.Finish();
  }

 private:
  HashTask Task(std::string name) const {
    HashTask task;
    task.StandardInput = name == "-";
    task.Name = std::move(name);
    task.Wanted = chosen_;
    task.Settings = options_.Settings;
    return task;
  }

  void Write(HashTask& task) {
    if (session_.Stop) return;
    switch (task.Outcome.What) {
      case TaskOutcome::Kind::Hashed:
        WriteValues(task);
        break;
      case TaskOutcome::Kind::ChangedWhileRead:
        WriteValues(task);
        session_.Report(ChangedWhileRead(task.Name));
        break;
      case TaskOutcome::Kind::Failed:
        session_.Report(FailureMessage(task.Name, task.Outcome.Failure));
        break;
      case TaskOutcome::Kind::Stopped:
        break;
    }
  }

  void WriteValues(HashTask& task) {
    const HashResults& results = task.Results;
    if (options_.TheMode == Options::Mode::Compare) {
      const std::optional<Algorithm> matched =
          MatchingAlgorithm(results, task.Others, chosen_, options_.CompareValue);
      if (!matched) session_.Failed = true;
      session_.Out.Write(
          FormatComparison(task.Name, matched ? InfoOf(*matched).Caption.data() : nullptr));
      return;
    }
    // A blank line between the blocks of two files.
    if (layout_ == ValueLayout::Block && wroteAny_) session_.Out.Write("\n");
    session_.Out.Write(FormatValues(layout_, chosen_, task.Name, results, task.Others, letters_,
                                    {.BinaryMark = options_.Binary, .EscapeName = !options_.Zero}));
    wroteAny_ = true;
  }

  Session& session_;
  const Options& options_;
  const AlgorithmSet chosen_;
  const ValueLayout layout_;
  const LetterCase letters_;
  bool wroteAny_ = false;
};

}  // namespace

void HashFiles(Session& session) { FileHashing(session).Run(); }
