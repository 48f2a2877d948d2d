#include "cli/update_sums.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/messages.h"
#include "sums/line_format.h"

namespace {

struct FreeLine {
  void operator()(char* line) const { std::free(line); }
};

// The temporary file: created beside the checksum file, so that renaming it
// over the checksum file is atomic, and removed unless Keep is called.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& beside) {
    const std::filesystem::path target(beside);
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";
    path_ = folder + "/." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(path_.data());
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

  std::FILE* File() const { return file_; }
  int Error() const { return error_; }
  void Write(const std::string& text) {
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      error_ = errno;
  }
  // Flushed, on disk, with mode, closed and renamed to target.
  bool Replace(const std::string& target, mode_t mode) {
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno;
    if (error_ == 0 && ::fsync(::fileno(file_)) != 0) error_ = errno;
    if (error_ == 0 && ::fchmod(::fileno(file_), mode) != 0) error_ = errno;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (error_ == 0 && closed != 0) error_ = errno;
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

bool UpdateChecksumFile(Session& session, const std::string& path, const SumsChanges& changes) {
  const auto fail = [&](int error) {
    session.Report("cannot update " + Quoted(path) + ", left as it was: " + std::strerror(error));
    return false;
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> original(std::fopen(path.c_str(), "rb"),
                                                                 std::fclose);
  struct stat status {};
  if (!original || ::fstat(::fileno(original.get()), &status) != 0) return fail(errno);
  TemporaryFile temporary(path);
  if (temporary.Error() != 0) return fail(temporary.Error());

  std::string lineEnd = "\n";
  bool endsInLineFeed = true;
  char* raw = nullptr;
  std::size_t capacity = 0;
  int number = 0;
  for (ssize_t length; (length = ::getline(&raw, &capacity, original.get())) > 0;) {
    const std::string_view line(raw, static_cast<std::size_t>(length));
    endsInLineFeed = line.back() == '\n';
    if (++number == 1 && line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")
      lineEnd = "\r\n";
    if (!changes.Dropped.contains(number)) temporary.Write(std::string(line));
  }
  const std::unique_ptr<char, FreeLine> freed(raw);
  if (std::ferror(original.get()) != 0) return fail(errno != 0 ? errno : EIO);
  if (!endsInLineFeed && !changes.Added.empty()) temporary.Write(lineEnd);
  for (const ChecksumLine& line : changes.Added)
    temporary.Write(FormatChecksumLine(line) + lineEnd);
  if (session.Stop) return fail(EINTR);
  if (!temporary.Replace(path, status.st_mode & 07777)) return fail(temporary.Error());
  return true;
}
