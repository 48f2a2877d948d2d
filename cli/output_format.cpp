#include "cli/output_format.h"

PrintableName::PrintableName(const std::string& name) {
  for (char c : name) {
    switch (c) {
      case '\\':
        Text += "\\\\";
        Escaped = true;
        break;
      case '\n':
        Text += "\\n";
        Escaped = true;
        break;
      case '\r':
        Text += "\\r";
        Escaped = true;
        break;
      default:
        Text += c;
    }
  }
}

void PrintBlock(const HashResults& results, std::FILE* out) {
  const PrintableName name(results.FileName);
  std::fprintf(out, "%s%s\n", name.Escaped ? "\\" : "", name.Text.c_str());
  for (int row = 0; row < RowCount; ++row) {
    std::fprintf(out, "%s : %s\n", ResultRows[static_cast<std::size_t>(row)].Caption,
                 RowValueText(results, row).c_str());
  }
}

void PrintTagLines(const HashResults& results, std::FILE* out) {
  const PrintableName name(results.FileName);
  for (int row = 0; row < RowCount; ++row) {
    std::fprintf(out, "%s%s (%s) = %s\n", name.Escaped ? "\\" : "",
                 ResultRows[static_cast<std::size_t>(row)].Caption, name.Text.c_str(),
                 RowValueText(results, row).c_str());
  }
}
