#include "cli/output_format.h"

#include "digest/cksum.h"
#include "sums/escaped_name.h"

namespace {

bool HoldsLineFeed(const std::string& name) { return name.find('\n') != std::string::npos; }

// "name: text", the line marked where the name is escaped.
std::string NameLine(const std::string& name, std::string_view text) {
  const EscapedName line = HoldsLineFeed(name) ? EscapeName(name) : EscapedName{name, false};
  return line.LineMark() + line.Text + ": " + std::string(text) + '\n';
}

}  // namespace

std::string FormatValues(ValueLayout layout, AlgorithmSet chosen, const std::string& name,
                         const HashResults& results, const OtherValues& others, LetterCase letters,
                         LineStyle style, char lineEnd, bool named) {
  std::string text;
  if (layout == ValueLayout::Block) {
    const EscapedName line = EscapeName(name);
    text = line.LineMark() + line.Text + '\n';
  }
  for (const AlgorithmInfo& info : Algorithms) {
    if (!chosen.Has(info.Id)) continue;
    std::string value = ValueText(results, others, info.Id, letters);
    if (layout == ValueLayout::Values) {
      text += value + '\n';
      continue;
    }
    if (layout == ValueLayout::Block) {
      // A length other than the default is named as a tag names it: "BLAKE2b-256".
      const auto bytes = static_cast<std::uint32_t>(others.Of(info.Id).size());
      text += info.Caption;
      if (info.Length.Variable() && bytes != info.Length.Default)
        text += "-" + std::to_string(8 * bytes);
      text += " : ";
      text += value;
      text += '\n';
      continue;
    }
    // cksum's sums in cksum's line, with or without --tag, the name as it
    // stands, none for standard input that no name stood for.
    if (CksumLineFormOf(info.Id)) {
      text += value;
      if (named) text.append(" ").append(name);
      text += lineEnd;
      continue;
    }
    const ChecksumForm form = layout == ValueLayout::Sum && !WrittenTagged(info.Id)
                                  ? ChecksumForm::Gnu
                                  : ChecksumForm::Tag;
    text += FormatChecksumLine({form, {info.Id}, std::move(value), name}, style) + lineEnd;
  }
  return text;
}

std::string FormatComparison(const std::string& name, const char* matchedCaption) {
  return NameLine(name, matchedCaption != nullptr ? matchedCaption : "no match");
}

std::string FormatCheckLine(const std::string& name, CheckStatus status) {
  return NameLine(name, StatusText(status));
}

std::string FormatMoveLine(const std::string& oldName, const std::string& newName) {
  // Both names escaped alike, so that the line reads back one way.
  const bool escaped = HoldsLineFeed(oldName) || HoldsLineFeed(newName);
  const auto shown = [escaped](const std::string& name) {
    return escaped ? EscapeName(name).Text : name;
  };
  return (escaped ? "\\" : "") + shown(oldName) + ": " +
         std::string(StatusText(CheckStatus::Moved)) + ' ' + shown(newName) + '\n';
}
