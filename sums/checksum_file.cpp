#include "sums/checksum_file.h"

ChecksumFileReader::ChecksumFileReader(std::FILE* file, const LineAlgorithms& allowed, char lineEnd)
    : lines_(file, MaxChecksumLineLength, lineEnd), allowed_(allowed) {}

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
  return ParseChecksumLine(text_, allowed_);
}
