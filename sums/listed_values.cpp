#include "sums/listed_values.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "digest/algorithm_names.h"
#include "sums/characters.h"
#include "sums/checksum_file.h"
#include "sums/checksum_file_names.h"
#include "sums/clear_signed.h"
#include "sums/file_algorithms.h"
#include "sums/line_reader.h"
#include "sums/list_sections.h"

namespace {

namespace fs = std::filesystem;

// A regular file opened for reading; nothing for any other kind, or one
// that cannot be opened.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenRegular(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return file;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) file.reset(::fdopen(fd, "r"));
  if (!file) ::close(fd);
  return file;
}

// The tag of a line "TAG (name) = value" whose tag is none we know.
std::optional<std::string_view> UnknownTag(std::string_view text) {
  text = Trimmed(text);
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.find('=', open) == std::string_view::npos)
    return std::nullopt;
  const std::string_view tag = Trimmed(text.substr(0, open));
  if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos || ReadTag(tag).has_value())
    return std::nullopt;
  return tag;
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
        fileName_(file_.filename().native()),
        nameEscaped_(fileName_.find_first_of("\\\n") != std::string::npos),
        listName_(fs::path(checksumPath).filename().native()) {
    const ChecksumFileName read = ReadChecksumFileName(listName_);
    if (read.What == ChecksumFileName::Kind::Named && read.Algorithms.Empty())
      unknownNamed_ = read.Unknown;
  }

  // Reads every line up to WholeListBytes, and after them up to the first
  // that names the file, or to the end.
  void Read(std::FILE* file, ListedValues& listed) {
    LineReader lines(file, MaxChecksumLineLength);
    ClearSignedText signedText;
    std::string line;
    std::size_t read = 0;
    while (read < MaxListBytes && !(read > WholeListBytes && listed.NamesFile())) {
      switch (lines.Next(line)) {
        case LineReader::Result::End:
          return;
        case LineReader::Result::Failed:
          listed.Unreadable = true;
          return;
        case LineReader::Result::TooLong:
          if (role_ == ChecksumFileRole::Sidecar) ++listed.ImproperLines;
          read += MaxChecksumLineLength;
          continue;
        case LineReader::Result::Line:
          break;
      }
      read += line.size() + 1;
      if (const std::optional<std::string_view> body = signedText.Next(line))
        ReadLine(*body, listed);
    }
  }

 private:
  void ReadLine(std::string_view text, ListedValues& listed) {
    if (sections_.TakeHeader(text)) return;
    // A list's line that does not hold the name cannot be about the file:
    // most lines of a long list are passed over here, unparsed.
    if (role_ == ChecksumFileRole::List && !nameEscaped_ &&
        text.find(fileName_) == std::string_view::npos)
      return;
    // Lines in an algorithm we lack: which one is noted where they are
    // about the file.
    const std::optional<std::string_view> lacked =
        sections_.InOne() ? sections_.Lacked() : unknownNamed_;
    if (lacked) {
      if (IsAbout(text, {})) Note(*lacked, listed);
      return;
    }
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
    } else if (parsed.Kind == LineKind::Improper && IsAbout(text, allowed)) {
      if (const std::optional<std::string_view> tag = UnknownTag(text)) {
        Note(*tag, listed);
      } else {
        ++listed.ImproperLines;
      }
    }
  }

  // Whether a line is about the file: it names it, read with any algorithm
  // allowed, or seems to (see Mentions); in a sidecar every line is.
  bool IsAbout(std::string_view text, const LineAlgorithms& allowed) const {
    if (role_ == ChecksumFileRole::Sidecar) return true;
    if (role_ != ChecksumFileRole::List && AllHexDigits(Trimmed(text))) return true;
    const ParsedLine parsed = ParseChecksumLine(text, allowed, spacing_);
    if (parsed.Kind == LineKind::Checksum) return Names(parsed.Line.Name);
    return Mentions(text, fileName_);
  }

  static void Note(std::string_view algorithm, ListedValues& listed) {
    for (const std::string& noted : listed.Uncheckable) {
      if (SameLetters(noted, algorithm)) return;
    }
    listed.Uncheckable.emplace_back(algorithm);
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
  // A line names such a file escaped, not as the name is spelt.
  bool nameEscaped_;
  std::string listName_;
  // The algorithm a list's name tells, where it is none we know ("B2" of
  // "b2sums.txt" while BLAKE2b is none of the table's).
  std::optional<std::string_view> unknownNamed_;
  GnuSpacing spacing_ = GnuSpacing::Undecided;
};

}  // namespace

ListedValues ValuesListedFor(const std::string& checksumPath, const std::string& filePath,
                             ChecksumFileRole role) {
  ListedValues listed;
  const auto file = OpenRegular(checksumPath);
  if (!file) {
    listed.Unreadable = true;
    return listed;
  }
  Lister(checksumPath, filePath, role).Read(file.get(), listed);
  return listed;
}
