#include "app/value_tip.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <QToolTip>

#include <algorithm>

#include "digest/algorithms.h"

namespace {

constexpr int DigitsPerGroup = 8;
// The longest value on two lines at most (a SHA-256 value then fits one).
constexpr int LongestValueDigits = 2 * static_cast<int>(MaxDigestBytes);
constexpr int MostGroupsPerLine = LongestValueDigits / 2 / DigitsPerGroup;
// The tip's frame and its text's margins.
constexpr int TipMargins = 24;

// Whether every hexadecimal digit and the blank have one advance in font, so
// that the groups of a value's lines stand in columns.
bool EvenDigits(const QFont& font) {
  const QFontMetricsF metrics(font);
  const qreal blank = metrics.horizontalAdvance(u' ');
  const QString digits = QStringLiteral("0123456789ABCDEFabcdef");
  return std::all_of(digits.cbegin(), digits.cend(),
                     [&](QChar digit) { return metrics.horizontalAdvance(digit) == blank; });
}

// The desktop's fixed-width family or, where its digits are uneven, the first
// common one whose digits are not; fontconfig stands in for a missing one.
QString FixedFamily() {
  QFont font = QToolTip::font();
  for (const QString& family :
       {QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
        QStringLiteral("Liberation Mono")}) {
    font.setFamily(family);
    if (EvenDigits(font)) return QFontInfo(font).family();
  }
  return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

int GroupsPerLine(int width) {
  QFont font = QToolTip::font();
  font.setFamily(FixedFamily());
  const QFontMetrics metrics(font);
  const int group = metrics.horizontalAdvance(QString(DigitsPerGroup, u'0'));
  const int gap = metrics.horizontalAdvance(u' ');
  return std::clamp((width - TipMargins + gap) / (group + gap), 1, MostGroupsPerLine);
}

// The value's lines, each of whole groups parted by blanks.
QStringList ValueLines(const QString& value, int width) {
  const qsizetype digitsPerLine = qsizetype{DigitsPerGroup} * GroupsPerLine(width);
  QStringList lines;
  for (qsizetype line = 0; line < value.size(); line += digitsPerLine) {
    QStringList groups;
    for (qsizetype group = line; group < std::min(line + digitsPerLine, value.size());
         group += DigitsPerGroup) {
      groups.append(value.mid(group, DigitsPerGroup));
    }
    lines.append(groups.join(u' '));
  }
  return lines;
}

}  // namespace

QString ValueTip(const QString& description, const QString& value, int width) {
  if (value.isEmpty()) return description;
  // A paragraph of its own: Qt's rich text keeps the lines whole ("pre")
  // only for a whole block, and the tip would break them at its blanks.
  return QStringLiteral(
             "<p style=\"margin:0\">%1</p>"
             "<p style=\"margin:0; font-family:'%2'; white-space:pre\">%3</p>")
      .arg(description.toHtmlEscaped(), FixedFamily().toHtmlEscaped(),
           ValueLines(value, width).join(QStringLiteral("<br>")));
}
