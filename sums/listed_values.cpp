#include "sums/listed_values.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "sums/characters.h"
#include "sums/clear_signed.h"
#include "sums/file_algorithms.h"
#include "sums/list_sections.h"

namespace {

namespace fs = std::filesystem;

// The first MaxChecksumFileBytes of a regular file, cut after its last whole
// line when there is more; nothing when it cannot be read.
std::optional<std::string> ReadBounded(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace(MaxChecksumFileBytes, '\0');
    std::size_t filled = 0;
    while (filled < text->size()) {
      const ssize_t got = ::read(fd, text->data() + filled, text->size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        text.reset();
        break;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    if (text && filled == text->size()) {
      const std::size_t lastFeed = text->rfind('\n');
      filled = lastFeed == std::string::npos ? 0 : lastFeed + 1;
    }
    if (text) text->resize(filled);
  }
  ::close(fd);
  return text;
}

// Whether an unreadable line seems to be about the file named name: it ends
// in the name, or holds it in a tag line's parentheses.
bool Mentions(std::string_view text, std::string_view name) {
  text = Trimmed(text);
  if (text.find('(' + std::string(name) + ')') != std::string_view::npos) return true;
  if (!text.ends_with(name)) return false;
  const std::size_t before = text.size() - name.size();
  return before == 0 || text[before - 1] == ' ' || text[before - 1] == '*' ||
         text[before - 1] == '/' || text[before - 1] == '\t';
}

class Lister {
 public:
  Lister(const std::string& checksumPath, const std::string& filePath, ChecksumFileRole role)
      : role_(role),
        sections_(AlgorithmsForChecksumFile({}, checksumPath)),
        listFolder_(fs::path(checksumPath).parent_path()),
        file_(fs::path(filePath).lexically_normal()),
        fileName_(file_.filename().native()) {}

  void Read(std::string_view text, ListedValues& listed) {
    ClearSignedText signedText;
    while (!text.empty()) {
      const std::size_t feed = text.find('\n');
      const std::string_view line = text.substr(0, feed);
      text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
      if (const std::optional<std::string_view> body = signedText.Next(line))
        ReadLine(*body, listed);
    }
  }

 private:
  void ReadLine(std::string_view text, ListedValues& listed) {
    if (sections_.TakeHeader(text)) return;
    const LineAlgorithms allowed = sections_.Current();
    if (allowed.Allowed.Empty()) return;
    if (role_ != ChecksumFileRole::List && AllHexDigits(Trimmed(text))) {
      ReadBareValue(Trimmed(text), allowed, listed);
      return;
    }
    const ParsedLine parsed = ParseChecksumLine(text, allowed, spacing_);
    spacing_ = parsed.Decides(spacing_);
    if (parsed.Kind == LineKind::Checksum && Names(parsed.Line.Name)) {
      listed.Lines.push_back(parsed.Line);
    } else if (parsed.Kind == LineKind::Improper &&
               (role_ == ChecksumFileRole::Sidecar || Mentions(text, fileName_))) {
      ++listed.ImproperLines;
    }
  }

  void ReadBareValue(std::string_view hex, const LineAlgorithms& allowed, ListedValues& listed) {
    const AlgorithmSet candidates = allowed.Fitting(hex.size());
    if (candidates.Empty()) {
      ++listed.ImproperLines;
      return;
    }
    listed.Lines.push_back({ChecksumForm::Gnu, candidates, InSmallLetters(hex), fileName_});
  }

  bool Names(const std::string& name) const {
    const fs::path named(name);
    if (role_ != ChecksumFileRole::List) return named.filename() == file_.filename();
    return (listFolder_ / named).lexically_normal() == file_;
  }

  ChecksumFileRole role_;
  ListSections sections_;
  fs::path listFolder_;
  fs::path file_;
  std::string fileName_;
  GnuSpacing spacing_ = GnuSpacing::Undecided;
};

}  // namespace

ListedValues ValuesListedFor(const std::string& checksumPath, const std::string& filePath,
                             ChecksumFileRole role) {
  ListedValues listed;
  const std::optional<std::string> text = ReadBounded(checksumPath);
  if (!text) {
    listed.Unreadable = true;
    return listed;
  }
  Lister(checksumPath, filePath, role).Read(*text, listed);
  return listed;
}
