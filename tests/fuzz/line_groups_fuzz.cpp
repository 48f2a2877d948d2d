// libFuzzer target for the list reader -c, --audit and --update share: the
// input is a whole checksum file after a header: the algorithms its first
// AllowedBytes allow (allowed_algorithms.h), then a byte whose low bit asks
// for NUL line ends. Its lines are read as -c reads them (the first GNU line
// deciding how the others part value and name) and taken a group per file. Properties: nothing
// crashes or trips a sanitizer; every checksum line lands in one group, in order; a group's lines
// name one file, it wants every line's candidates, at lengths every line accepts, and it ends only
// where the next line cannot join it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "allowed_algorithms.h"
#include "sums/checksum_file.h"
#include "sums/line_groups.h"

namespace {

void Check(bool property) {
  if (!property) std::abort();
}

void CheckGroup(const LineGroup& group) {
  Check(!group.Lines.empty() && group.Lines.size() == group.LineNumbers.size() &&
        group.Lines.size() <= AlgorithmCount);
  AlgorithmSet wanted;
  for (const ChecksumLine& line : group.Lines) {
    Check(line.Name == group.Name());
    wanted = wanted | line.Candidates;
    EngineSettings settings = group.Settings;
    Check(AskLengths(line, settings));
  }
  Check(wanted == group.Wanted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < AllowedBytes + 1) return 0;
  const LineAlgorithms allowed = AllowedBy(data);
  const char lineEnd = (data[AllowedBytes] & 1) != 0 ? '\0' : '\n';
  const std::size_t header = AllowedBytes + 1;
  std::FILE* file = ::fmemopen(const_cast<std::uint8_t*>(data + header), size - header, "rb");
  if (file == nullptr) return 0;
  ChecksumFileReader reader(file, allowed, lineEnd);
  LineGrouper grouper;
  std::vector<int> numbers;  // of the checksum lines, as read
  std::vector<int> grouped;  // as the groups hand them back
  const auto take = [&](const LineGroup& group) {
    CheckGroup(group);
    grouped.insert(grouped.end(), group.LineNumbers.begin(), group.LineNumbers.end());
  };
  while (const std::optional<ParsedLine> parsed = reader.Next()) {
    if (parsed->Kind != LineKind::Checksum) continue;
    numbers.push_back(reader.LineNumber());
    if (std::optional<LineGroup> ended = grouper.Add(parsed->Line, reader.LineNumber())) {
      take(*ended);
      // It ended only because this line could not join it.
      LineGroup joined = *ended;
      Check(ended->Name() != parsed->Line.Name || ended->Lines.size() == AlgorithmCount ||
            !joined.Add(parsed->Line, reader.LineNumber()));
    }
  }
  if (std::optional<LineGroup> last = grouper.Finish()) take(*last);
  Check(grouped == numbers);
  std::fclose(file);
  return 0;
}
