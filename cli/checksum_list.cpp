#include "cli/checksum_list.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "cli/messages.h"
#include "job/input_file.h"
#include "sums/checksum_file.h"

ChecksumList::~ChecksumList() { Close(); }

void ChecksumList::Close() {
  if (file_ != nullptr && file_ != stdin) std::fclose(file_);
  file_ = nullptr;
}

bool ChecksumList::Open() {
  Close();
  file_ = IsStandardInput() ? stdin : std::fopen(path_.c_str(), "rbe");
  if (file_ == nullptr || ::fstat(::fileno(file_), &status_) != 0) {
    error_ = errno;
    Close();
    return false;
  }
  return true;
}

bool ChecksumList::LockForUpdate(const RunStop& stop, const std::function<void()>& waiting) {
  // Short spells, so that a stop lands soon whichever thread its signal hit.
  constexpr auto kSpell = std::chrono::milliseconds(50);
  bool told = false;
  while (file_ != nullptr) {
    if (::flock(::fileno(file_), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (!std::exchange(told, true)) waiting();
      if (stop.Asked()) {
        error_ = EINTR;
        return false;
      }
      std::this_thread::sleep_for(kSpell);
      continue;
    }
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0 || ::fstat(::fileno(file_), &status_) != 0) break;
    if (named.st_dev == status_.st_dev && named.st_ino == status_.st_ino) return true;
    // Replaced by the update that held it: the name holds another file now.
    if (!Open()) return false;
  }
  error_ = errno;
  return false;
}

std::string ChecksumList::Shown() const {
  return IsStandardInput() ? std::string(StandardInputName) : path_;
}

ChecksumList::Read ChecksumList::ReadGroups(const LineAlgorithms& allowed, char lineEnd,
                                            const RunStop& stop, const OnGroup& onGroup,
                                            const OnImproper& onImproper) {
  Read read;
  // Standard input closed when the program began is held on /dev/null,
  // whose end must not pass for an empty list.
  if (IsStandardInput() && ClosedAtStart(STDIN_FILENO)) {
    read.Failed = true;
    return read;
  }
  ChecksumFileReader reader(file_, allowed, lineEnd);
  LineGrouper grouper;
  while (!stop.Asked()) {
    const std::optional<ParsedLine> parsed = reader.Next();
    if (!parsed) break;
    if (parsed->Kind == LineKind::Improper) {
      ++read.Improper;
      if (onImproper) onImproper(reader.LineNumber());
    } else if (parsed->Kind == LineKind::Checksum) {
      ++read.Formatted;
      if (std::optional<LineGroup> ended = grouper.Add(parsed->Line, reader.LineNumber()))
        onGroup(*ended);
    }
  }
  read.Failed = reader.Error() != 0;
  read.ImproperHeldNul = reader.ImproperHeldNul();
  if (std::optional<LineGroup> last = grouper.Finish(); last && !stop.Asked()) onGroup(*last);
  return read;
}
