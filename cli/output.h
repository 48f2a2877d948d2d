#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Standard output as the command line writes it: every write call ends at a
// line end, so that two programs writing to one pipe never splice each
// other's lines and a run killed between two writes leaves whole lines.
// Several lines go out in one call, up to PIPE_BUF bytes (which the system
// writes to a pipe without interleaving), a longer line whole in one call.
// A terminal gets each piece of text as it comes. The first failed write
// ends all writing and calls the failure handler; the failure stays for the
// caller to report.
class Output {
 public:
  // lineEnd: NUL where lines end so (-z).
  explicit Output(std::FILE* file, std::function<void()> onFailure = {}, char lineEnd = '\n');

  void Write(std::string_view text);
  // Writes what is held back; false when any write has failed.
  bool Finish();
  bool Failed() const { return error_ != 0; }
  std::string Reason() const;

 private:
  // Writes the held lines, as many per call as PIPE_BUF allows; a part
  // line stays held until its end comes.
  void WriteWholeLines();
  void WriteAll(std::string_view text);
  void Fail(int error);

  int descriptor_;
  // A standard descriptor closed when the program began, held on
  // /dev/null since: every write to it fails as on a closed one.
  bool closedAtStart_;
  char lineEnd_;
  bool terminal_;
  std::function<void()> onFailure_;
  std::string held_;
  int error_ = 0;
};
