#include "sums/checksum_file.h"

namespace {

// Longer lines are no checksum lines: a path is at most 4096 bytes, twice
// that escaped, and the longest value 128 digits.
constexpr std::size_t kMaxLineLength = std::size_t{16} * 1024;

}  // namespace

ChecksumFileReader::ChecksumFileReader(std::FILE* file, const LineAlgorithms& allowed, char lineEnd)
    : lines_(file, kMaxLineLength, lineEnd), sections_(allowed) {}

std::optional<ParsedLine> ChecksumFileReader::Next() {
  switch (lines_.Next(text_)) {
    case LineReader::Result::End:
    case LineReader::Result::Failed:
      return std::nullopt;
    case LineReader::Result::TooLong:
      ++number_;
      return ParsedLine{};
    case LineReader::Result::Line:
      break;
  }
  ++number_;
  if (sections_.TakeHeader(text_)) return ParsedLine{LineKind::Skipped, {}};
  const LineAlgorithms allowed = sections_.Current();
  if (allowed.Allowed.Empty()) return ParsedLine{LineKind::Skipped, {}};
  return ParseChecksumLine(text_, allowed);
}
