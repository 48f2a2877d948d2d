#include "sums/line_format.h"

#include "digest/algorithm_names.h"
#include "sums/characters.h"
#include "sums/escaped_name.h"

std::string FormatChecksumLine(const ChecksumLine& line, LineStyle style) {
  if (line.Form == ChecksumForm::Sfv) return line.Name + ' ' + InCapitals(line.Hex);
  const EscapedName name = style.EscapeName ? EscapeName(line.Name) : EscapedName{line.Name, false};
  std::string text = name.LineMark();
  if (line.Form == ChecksumForm::Gnu)
    return text + line.Hex + (style.BinaryMark ? " *" : "  ") + name.Text;
  for (const AlgorithmInfo& info : Algorithms) {
    if (line.Candidates.Has(info.Id)) {
      text += TagOf(info.Id, static_cast<std::uint32_t>(line.Hex.size() / 2));
      break;
    }
  }
  return text + " (" + name.Text + ") = " + line.Hex;
}
