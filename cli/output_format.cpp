#include "cli/output_format.h"

#include "digest/cksum.h"
#include "sums/escaped_name.h"

std::string FormatValues(ValueLayout layout, AlgorithmSet chosen, const std::string& name,
                         const HashResults& results, const OtherValues& others, LetterCase letters,
                         LineStyle style, bool named) {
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
      text += style.EscapeName ? '\n' : '\0';
      continue;
    }
    const ChecksumForm form = layout == ValueLayout::Sum && !WrittenTagged(info.Id)
                                  ? ChecksumForm::Gnu
                                  : ChecksumForm::Tag;
    text += FormatChecksumLine({form, {info.Id}, std::move(value), name}, style) +
            (style.EscapeName ? '\n' : '\0');
  }
  return text;
}

std::string FormatComparison(const std::string& name, const char* matchedCaption) {
  return FormatCheckLine(name, matchedCaption != nullptr ? matchedCaption : "no match");
}

std::string FormatCheckLine(const std::string& name, const char* status) {
  const EscapedName line = EscapeName(name);
  return line.LineMark() + line.Text + ": " + status + '\n';
}

std::string FormatMoveLine(const std::string& oldName, const std::string& newName) {
  const EscapedName from = EscapeName(oldName);
  const EscapedName to = EscapeName(newName);
  const bool escaped = from.Escaped || to.Escaped;
  return (escaped ? "\\" : "") + from.Text + ": MOVED to " + to.Text + '\n';
}
