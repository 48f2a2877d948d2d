#include "cli/update_sums.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/messages.h"
#include "job/value_match.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMark = ".update-";
constexpr std::size_t kTemporaryLetters = 6;  // mkstemp's XXXXXX

struct FreeLine {
  void operator()(char* line) const { std::free(line); }
};

// The first of a set, in the table's order.
Algorithm FirstOf(AlgorithmSet set) {
  for (const AlgorithmInfo& info : Algorithms) {
    if (set.Has(info.Id)) return info.Id;
  }
  return Algorithms.front().Id;
}

// The file the list's name leads to, through any symbolic links.
std::optional<fs::path> TargetOf(const std::string& path) {
  const std::unique_ptr<char, FreeLine> real(::realpath(path.c_str(), nullptr));
  if (!real) return std::nullopt;
  return fs::path(real.get());
}

// The temporary file: created beside the checksum file, so that renaming it
// over the checksum file is atomic, and removed unless Replace succeeds.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& beside) {
    path_ =
        (beside.parent_path() / ("." + beside.filename().string() + std::string(kTemporaryMark) +
                                 std::string(kTemporaryLetters, 'X')))
            .string();
    const int fd = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    created_ = true;
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      error_ = errno;
      ::close(fd);
    }
  }
  ~TemporaryFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (created_ && !kept_) std::remove(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Error() const { return error_; }
  void Write(std::string_view text) {
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      error_ = errno;
  }
  // Flushed, on disk, with the owner where permitted and the mode of
  // status, closed and renamed to target, unless the run was stopped first.
  bool Replace(const fs::path& target, const struct stat& status, RunStop& stop) {
    const int fd = ::fileno(file_);
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno;
    if (error_ == 0 && ::fsync(fd) != 0) error_ = errno;
    // Another owner is ours to give only as root; the mode after it, as
    // giving the file away may clear its set-id bits.
    if (error_ == 0 && ::fchown(fd, status.st_uid, status.st_gid) != 0 && errno != EPERM)
      error_ = errno;
    if (error_ == 0 && ::fchmod(fd, status.st_mode & 07777) != 0) error_ = errno;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (error_ == 0 && closed != 0) error_ = errno;
    // The one step a stop cannot undo halfway: a stop before it leaves the
    // list as it was, one after it changes nothing.
    if (error_ == 0 && !stop.Commit()) error_ = EINTR;
    if (error_ == 0 && std::rename(path_.c_str(), target.c_str()) != 0) error_ = errno;
    kept_ = error_ == 0;
    return kept_;
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

bool IsUpdateTemporary(std::string_view fileName) {
  if (!fileName.starts_with('.') || fileName.size() < 2 + kTemporaryMark.size() + kTemporaryLetters)
    return false;
  const std::string_view letters = fileName.substr(fileName.size() - kTemporaryLetters);
  const std::string_view mark = fileName.substr(
      fileName.size() - kTemporaryLetters - kTemporaryMark.size(), kTemporaryMark.size());
  return mark == kTemporaryMark && letters.find_first_not_of(
                                       "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789") == std::string_view::npos;
}

void RemoveLeftTemporaries(Session& session, const ChecksumList& list) {
  const std::optional<fs::path> target = TargetOf(list.Path());
  if (!target) return;
  const std::string prefix = "." + target->filename().string() + std::string(kTemporaryMark);
  // Named from the list's folder as the user named it, unless a link leads
  // elsewhere.
  const fs::path named = fs::path(list.Path()).parent_path();
  std::error_code error;
  const fs::path folder = fs::equivalent(named.empty() ? "." : named, target->parent_path(), error)
                              ? named
                              : target->parent_path();
  for (const fs::directory_entry& entry : fs::directory_iterator(target->parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporaryLetters ||
        !IsUpdateTemporary(name) || !entry.is_regular_file(error))
      continue;
    if (fs::remove(entry.path(), error)) {
      WriteMessage(session.Err, "removed " + Quoted((folder / name).string()) +
                                    ", left by an update that did not finish");
    }
  }
}

NewLineForm::NewLineForm(std::vector<ChecksumLine> firstFile, AlgorithmSet otherwise)
    : form_(std::move(firstFile)) {
  if (!form_.empty()) return;
  for (const AlgorithmInfo& info : Algorithms) {
    if (otherwise.Has(info.Id)) form_.push_back({ChecksumForm::Gnu, {info.Id}, "", ""});
  }
}

AlgorithmSet NewLineForm::Wanted() const {
  AlgorithmSet algorithms;
  for (const ChecksumLine& line : form_) algorithms.Add(FirstOf(line.Candidates));
  return algorithms;
}

EngineSettings NewLineForm::Settings(EngineSettings given) const {
  for (const ChecksumLine& line : form_) AskLengths(line, given);
  return given;
}

void NewLineForm::Learn(const std::vector<ChecksumLine>& lines, const HashTask& task) {
  if (learnt_) return;
  learnt_ = true;
  std::vector<ChecksumLine> learnt = form_;
  for (ChecksumLine& form : learnt) {
    // The file's line of the same algorithms tells which of them it is.
    for (const ChecksumLine& line : lines) {
      if (line.Candidates != form.Candidates) continue;
      if (const std::optional<Algorithm> matched =
              MatchingAlgorithm(task.Results, task.Others, line.Candidates, line.Hex))
        form.Candidates = {*matched};
      break;
    }
  }
  form_ = std::move(learnt);
}

std::vector<ChecksumLine> NewLineForm::LinesFor(const std::string& name,
                                                const HashTask& task) const {
  std::vector<ChecksumLine> lines;
  for (const ChecksumLine& line : form_) {
    const Algorithm algorithm = FirstOf(line.Candidates);
    // In small letters, as the reader holds values; SFV's lines are written in capitals.
    lines.push_back({line.Form,
                     {algorithm},
                     ValueText(task.Results, task.Others, algorithm, LetterCase::Small),
                     name});
  }
  return lines;
}

bool UpdateChecksumFile(Session& session, const ChecksumList& list, const SumsChanges& changes,
                        char lineEnd, LineStyle style) {
  const auto fail = [&](int error) {
    session.Report(LeftAsItWas(list.Path(), std::strerror(error)));
    return false;
  };
  const std::optional<fs::path> target = TargetOf(list.Path());
  if (!target) return fail(errno);
  TemporaryFile temporary(*target);
  if (temporary.Error() != 0) return fail(temporary.Error());

  std::FILE* original = list.File();
  if (std::fseek(original, 0, SEEK_SET) != 0) return fail(errno);
  std::string added = lineEnd == '\n' ? "\n" : std::string(1, lineEnd);
  bool endsInLineEnd = true;
  char* raw = nullptr;
  std::size_t capacity = 0;
  int number = 0;
  for (ssize_t length; (length = ::getdelim(&raw, &capacity, lineEnd, original)) > 0;) {
    const std::string_view line(raw, static_cast<std::size_t>(length));
    endsInLineEnd = line.back() == lineEnd;
    if (++number == 1 && lineEnd == '\n' && line.ends_with("\r\n")) added = "\r\n";
    if (!changes.Dropped.contains(number)) temporary.Write(line);
  }
  const std::unique_ptr<char, FreeLine> freed(raw);
  if (std::ferror(original) != 0) return fail(errno != 0 ? errno : EIO);
  if (!endsInLineEnd && !changes.Added.empty()) temporary.Write(added);
  for (const ChecksumLine& line : changes.Added)
    temporary.Write(FormatChecksumLine(line, style) + added);
  if (session.Stop.Asked()) return fail(EINTR);
  if (!temporary.Replace(*target, list.Status(), session.Stop)) return fail(temporary.Error());
  return true;
}
