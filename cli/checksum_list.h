#pragma once

// A checksum list as -c, --audit and --update open and read it: a named
// file or, for "-", standard input, read a group of lines at a time
// (sums/line_groups.h).

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "cli/run_stop.h"
#include "sums/file_algorithms.h"
#include "sums/line_groups.h"

class ChecksumList {
 public:
  explicit ChecksumList(std::string path) : path_(std::move(path)) {}
  ~ChecksumList();
  ChecksumList(const ChecksumList&) = delete;
  ChecksumList& operator=(const ChecksumList&) = delete;

  // False, Error telling why, when it cannot be opened.
  bool Open();
  // For an update, opened: waits while another update of the same file
  // runs (say so with waiting), then holds it until closed. The lock is the
  // file's own (flock): an update replaces the file, so a waiter opens the
  // name again until what it locked is what the name holds. False, Error
  // telling why, when it could not be had or the run was stopped.
  bool LockForUpdate(const RunStop& stop, const std::function<void()>& waiting);

  const std::string& Path() const { return path_; }
  // What messages call it: "standard input" for "-".
  std::string Shown() const;
  bool IsStandardInput() const { return path_ == "-"; }
  std::FILE* File() const { return file_; }
  // The open file's status, as fstat gave it at the open or the lock.
  const struct stat& Status() const { return status_; }
  int Error() const { return error_; }

  // What reading the lines found.
  struct Read {
    int Formatted = 0;  // checksum lines
    int Improper = 0;
    bool ImproperHeldNul = false;  // see ChecksumFileReader
    bool Failed = false;           // a read failed: "name: read error"
  };
  using OnGroup = std::function<void(LineGroup&)>;
  using OnImproper = std::function<void(int lineNumber)>;
  // Reads the open list to its end, a failed read or a stop: each group of
  // lines naming one file to onGroup, in order, and each improperly
  // formatted line's number to onImproper (which may be empty).
  Read ReadGroups(const LineAlgorithms& allowed, char lineEnd, const RunStop& stop,
                  const OnGroup& onGroup, const OnImproper& onImproper = {});

 private:
  void Close();

  std::string path_;
  std::FILE* file_ = nullptr;
  struct stat status_ {};
  int error_ = 0;
};
