#include "sums/checksum_file.h"

ChecksumFileReader::ChecksumFileReader(std::FILE* file, const LineAlgorithms& allowed, char lineEnd)
    : lines_(file, MaxChecksumLineLength, lineEnd), sections_(allowed) {}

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
  ParsedLine parsed = ParseChecksumLine(text_, allowed, spacing_);
  spacing_ = parsed.Decides(spacing_);
  if (parsed.Kind == LineKind::Improper && text_.find('\0') != std::string::npos)
    improperHeldNul_ = true;
  return parsed;
}
