// libFuzzer target for reading checksum files: the input is a whole file,
// split into lines as -c reads it (a cap on the line length included), and
// each line parsed for the algorithms its first AllowedBytes allow
// (allowed_algorithms.h). Properties: nothing
// crashes or trips a sanitizer, and a line read as a checksum line, written
// back in its own form, reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "allowed_algorithms.h"
#include "sums/checksum_line.h"
#include "sums/line_format.h"
#include "sums/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < AllowedBytes) return 0;
  const LineAlgorithms allowed = AllowedBy(data);
  std::FILE* file =
      ::fmemopen(const_cast<std::uint8_t*>(data + AllowedBytes), size - AllowedBytes, "rb");
  if (file == nullptr) return 0;
  LineReader reader(file, 1024);
  std::string line;
  for (LineReader::Result result; (result = reader.Next(line)) != LineReader::Result::End;) {
    if (result != LineReader::Result::Line) continue;
    const ParsedLine parsed = ParseChecksumLine(line, allowed);
    if (parsed.Kind != LineKind::Checksum) continue;
    const ParsedLine again = ParseChecksumLine(FormatChecksumLine(parsed.Line), allowed);
    if (again.Kind != LineKind::Checksum || !(again.Line == parsed.Line)) std::abort();
  }
  std::fclose(file);
  return 0;
}
