#include "cli/output_format.h"

#include "job/checksum_line.h"

namespace {

// The name as it goes on a line, and the mark the line then starts with.
struct LineName {
  explicit LineName(const std::string& name) : escaped(EscapeName(name)) {}
  const char* Mark() const { return escaped.Escaped ? "\\" : ""; }
  const std::string& Text() const { return escaped.Text; }
  EscapedName escaped;
};

}  // namespace

std::string FormatValues(ValueLayout layout, AlgorithmSet chosen, const std::string& name,
                         const HashResults& results) {
  const LineName line(name);
  std::string text;
  if (layout == ValueLayout::Block) text = line.Mark() + line.Text() + '\n';
  for (const ResultRow& row : ResultRows) {
    if (!chosen.Has(row.Id)) continue;
    const std::string value = RowValueText(results, static_cast<int>(IndexOf(row.Id)));
    switch (layout) {
      case ValueLayout::Block:
        text += std::string(row.Caption) + " : " + value + '\n';
        break;
      case ValueLayout::Sum:
        text += line.Mark() + value + "  " + line.Text() + '\n';
        break;
      case ValueLayout::Tagged:
        text += line.Mark() + std::string(InfoOf(row.Id).Tag) + " (" + line.Text() +
                ") = " + value + '\n';
        break;
    }
  }
  return text;
}

std::string FormatComparison(const std::string& name, const char* matchedCaption) {
  return FormatCheckLine(name, matchedCaption != nullptr ? matchedCaption : "no match");
}

std::string FormatCheckLine(const std::string& name, const char* status) {
  const LineName line(name);
  return line.Mark() + line.Text() + ": " + status + '\n';
}
