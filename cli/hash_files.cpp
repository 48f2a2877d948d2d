#include "cli/hash_files.h"

#include <string>
#include <vector>

#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "cli/tree_walk.h"
#include "job/file_kind.h"
#include "job/value_match.h"
#include "sums/file_algorithms.h"

namespace {

bool IsDirectory(const std::string& path) {
  return KindOfPath(path, Links::Followed).Is(FileKind::Directory);
}

// With --compare and no algorithm chosen, only those the compared values
// may be of.
AlgorithmSet AlgorithmsToRun(const Options& options) {
  if (!options.Chosen.Empty()) return options.Chosen;
  if (options.TheMode != Options::Mode::Compare) return AlgorithmSet::Window();
  AlgorithmSet candidates;
  for (const ExpectedValue& value : options.CompareValues)
    candidates = candidates | value.Candidates;
  return candidates;
}

// "MD5", or "CRC32, MD5" for several values, where each has its match;
// empty where any has none. Of algorithms chosen, a value may be of any
// length they allow; else it is of those it may be, as it was read.
std::string Matches(const HashResults& results, const OtherValues& others, const Options& options) {
  std::string captions;
  for (const ExpectedValue& value : options.CompareValues) {
    const AlgorithmSet candidates =
        options.Chosen.Empty() ? value.Candidates
                               : LineAlgorithms{options.Chosen, true}.Fitting(value.Hex.size());
    const std::optional<Algorithm> matched =
        MatchingAlgorithm(results, others, candidates, value.Hex);
    if (!matched) return {};
    captions += (captions.empty() ? "" : ", ") + std::string(InfoOf(*matched).Caption);
  }
  return captions;
}

class FileHashing {
 public:
  explicit FileHashing(Session& session)
      : session_(session),
        options_(session.Given),
        chosen_(AlgorithmsToRun(options_)),
        layout_(options_.Tag                       ? ValueLayout::Tagged
                : options_.NoNames || options_.Raw ? ValueLayout::Values
                : chosen_.Count() == 1             ? ValueLayout::Sum
                                                   : ValueLayout::Block),
        // Checksum-file lines in small letters, as every tool writes them;
        // the block in capitals, as the window shows them.
        letters_(options_.Case.value_or(layout_ == ValueLayout::Block ? LetterCase::Capital
                                                                      : LetterCase::Small)) {}

  void Run() {
    const bool lone =
        options_.Files.size() == 1 && !(options_.Recursive && IsDirectory(options_.Files.front()));
    OrderedJobs jobs(session_.Stop.Flag(), lone ? session_.Err : nullptr,
                     [this](HashTask& task) { Write(task); });
    bool readStandardInput = false;
    for (const std::string& file : options_.Files) {
      if (session_.Stop.Asked()) break;
      if (options_.Recursive && file != "-" && IsDirectory(file)) {
        const auto report = [this](const std::string& path, const std::string& reason) {
          session_.Report(CannotUse(path, reason));
        };
        TreeWalk walk(file, report, session_.OutputFiles());
        while (!session_.Stop.Asked()) {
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
        session_.ReadStandardInput = readStandardInput;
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
    if (session_.Stop.Asked()) return;
    switch (task.Outcome.What) {
      case TaskOutcome::Kind::Hashed:
        WriteValues(task);
        break;
      // The bytes read are no version of the file: no value is written.
      case TaskOutcome::Kind::ChangedWhileRead:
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
      const std::string matched = Matches(results, task.Others, options_);
      if (matched.empty()) session_.Failed = true;
      session_.Out.Write(FormatComparison(task.Name, matched.empty() ? nullptr : matched.c_str()));
      return;
    }
    if (options_.Raw) {
      session_.Out.Write(RawValue(results, task.Others));
      return;
    }
    // A blank line between the blocks of two files.
    if (layout_ == ValueLayout::Block && wroteAny_) session_.Out.Write("\n");
    session_.Out.Write(
        FormatValues(layout_, chosen_, task.Name, results, task.Others, letters_,
                     {.BinaryMark = options_.Binary, .EscapeName = options_.EscapedNames()},
                     options_.ChecksumLineEnd(), !options_.NoFileNamed));
    wroteAny_ = true;
  }

  // The one chosen value's bytes themselves.
  std::string RawValue(const HashResults& results, const OtherValues& others) const {
    std::string bytes;
    for (const AlgorithmInfo& info : Algorithms) {
      if (!chosen_.Has(info.Id)) continue;
      const std::string hex = ValueText(results, others, info.Id, LetterCase::Small);
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      }
    }
    return bytes;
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
