#include "sums/escaped_name.h"

EscapedName EscapeName(std::string_view name) {
  EscapedName escaped;
  for (char c : name) {
    switch (c) {
      case '\\':
        escaped.Text += "\\\\";
        break;
      case '\n':
        escaped.Text += "\\n";
        break;
      case '\r':
        escaped.Text += "\\r";
        break;
      default:
        escaped.Text += c;
        continue;
    }
    escaped.Escaped = true;
  }
  return escaped;
}

std::optional<std::string> UnescapeName(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        name += '\\';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return name;
}
