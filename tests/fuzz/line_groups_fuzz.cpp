// libFuzzer target for the list reader -c, --audit and --update share: the
// input is a whole checksum file, its lines read as -c reads them (NUL
// ends where byte 2 is odd, the first GNU line deciding how the others part
// value and name) and taken a group per file for the algorithms bytes 0
// and 1 allow. Properties: nothing crashes or trips a sanitizer; every
// checksum line lands in one group, in order; a group's lines name one file,
// it wants every line's candidates, at lengths every line accepts, and it
// ends only where the next line cannot join it.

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
  if (size < 3) return 0;
  const LineAlgorithms allowed = AllowedBy(static_cast<std::uint16_t>(data[0] | data[1] << 8));
  const char lineEnd = (data[2] & 1) != 0 ? '\0' : '\n';
  std::FILE* file = ::fmemopen(const_cast<std::uint8_t*>(data + 3), size - 3, "rb");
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
