#include "cli/usage.h"

#include <csignal>
#include <string_view>
#include <vector>

#include "cli/exit_status.h"
#include "digest/algorithms.h"

namespace {

// "a, b and c" (with and) or "a, b, c".
std::string Joined(const std::vector<std::string>& words, bool withAnd) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += withAnd && i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

// text folded at its spaces into lines of at most 79 characters, each
// after indent; the last line without its line end.
std::string Folded(std::string_view indent, std::string_view text) {
  std::string folded, line(indent);
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    if (line.size() > indent.size() && line.size() + 1 + word.size() > 79) {
      folded += line + '\n';
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
  }
  return folded + line;
}

// The captions of the window's algorithms, or of the others.
std::vector<std::string> Captions(bool window) {
  std::vector<std::string> captions;
  for (const AlgorithmInfo& info : Algorithms) {
    if (info.InWindow == window) captions.emplace_back(info.Caption);
  }
  return captions;
}

std::vector<std::string> AlgorithmOptions() {
  std::vector<std::string> options;
  options.reserve(Algorithms.size());
  for (const AlgorithmInfo& info : Algorithms)
    options.push_back("--" + std::string(info.OptionName));
  return options;
}

// The -l line, naming the algorithms whose length may vary; none where
// there are none.
std::string LengthOption() {
  std::vector<std::string> variable;
  for (const AlgorithmInfo& info : Algorithms) {
    if (info.Length.Variable()) variable.emplace_back(info.OptionName);
  }
  if (variable.empty()) return {};
  return "  -l, --length BITS      the value length in bits, a multiple of 8, of\n" +
         Folded("                         ", Joined(variable, true)) + '\n';
}

}  // namespace

std::string Usage() {
  std::string what = "Computes the values of each FILE in one read pass: by default those of " +
                     Joined(Captions(true), true) + ", or of the algorithms chosen";
  if (const std::vector<std::string> others = Captions(false); !others.empty())
    what += ", which may also be " + Joined(others, true);
  what += ". With no FILE, or when FILE is -, reads standard input.";
  std::string usage =
      "Usage: veritond-cli [OPTION]... [FILE]...\n" + Folded("", what) +
      "\n"
      "\n"
      "  -a, --algorithms LIST  compute the algorithms listed, e.g. -a sha256,md5\n" +
      Folded("      ", Joined(AlgorithmOptions(), false)) +
      "\n                         compute that algorithm (any several)\n" + LengthOption() +
      "  -r, --recursive        hash every file below each FILE that is a directory\n"
      "      --tag              write BSD-style lines: \"SHA256 (FILE) = value\"\n"
      "      --untagged         write \"value  FILE\" lines (the default)\n"
      "  -b, --binary           mark the lines \"value *FILE\", as for binary reading\n"
      "  -t, --text             mark the lines \"value  FILE\" (the default)\n"
      "  -z, --zero             end each output line with NUL, not newline, and\n"
      "                         write names unescaped; with --check, --audit or\n"
      "                         --update, read such lines\n"
      "      --lower, --upper   hexadecimal digits in small or capital letters\n"
      "      --compare VALUE    tell which algorithm's value of each FILE equals VALUE\n"
      "                         (hex, \"0x\" hex, a sha256sum line or a tag line)\n"
      "      --no-names         write the values alone, one per line\n"
      "      --raw              write the one value's bytes, not hex (one input)\n"
      "  -c, --check            read checksums from the FILEs and check them\n"
      "      --audit SUMS [DIR]...   tell what changed in the tree since SUMS was made\n"
      "      --update SUMS [DIR]...  audit, then add the new and moved files to SUMS\n"
      "\n"
      "With one algorithm the lines are sha256sum's, \"value  FILE\"; with several,\n"
      "each FILE's name, then \"NAME : VALUE\" per algorithm.\n"
      "\n"
      "BLAKE3's other modes (BLAKE3 alone where nothing else is chosen):\n"
      "      --keyed            the keyed hash: the key, exactly 32 bytes, is read\n"
      "                         raw from standard input\n"
      "      --derive-key CONTEXT  key derivation: each FILE is the key material\n"
      "\n"
      "When checking:\n"
      "      --ignore-missing   don't fail or report status for missing files\n"
      "      --quiet            don't print OK for each successfully verified file\n"
      "      --status           don't output anything, status code shows success\n"
      "      --strict           exit non-zero for improperly formatted checksum lines\n"
      "  -w, --warn             warn about improperly formatted checksum lines\n"
      "\n"
      "When auditing or updating (--quiet and --status as when checking):\n"
      "      --verbose          print OK for each listed file that is unchanged\n"
      "      --prune            with --update, drop the lines of missing files\n"
      "Names in SUMS are taken relative to SUMS's folder, which is also the DIR\n"
      "walked when none is given. Each file that is not as listed gets a line:\n"
      "\"NAME: CHANGED\", \"NAME: MISSING\", \"NAME: NEW\" or \"OLD: MOVED to NEW\".\n"
      "Make the list once, audit it later, take the new files in:\n"
      "  cd photos && veritond-cli --sha256 -r . > SHA256SUMS\n"
      "  veritond-cli --audit photos/SHA256SUMS\n"
      "  veritond-cli --update photos/SHA256SUMS\n"
      "\n"
      "      --help             show this help and exit\n"
      "      --version          show the version and the engines' paths and exit\n"
      "\n";
  usage +=
      "Exit status: " + std::to_string(ExitOk) +
      " when every file was hashed (and checked or compared true;\naudited: nothing differs), " +
      std::to_string(ExitSomeFileFailed) + " when any was not, " + std::to_string(ExitUsage) +
      " for a wrong command line,\n" + std::to_string(ExitBySignal + SIGINT) + " after Ctrl+C.\n";
  return usage;
}
