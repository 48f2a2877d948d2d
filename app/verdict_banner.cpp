#include "app/verdict_banner.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr int FrameWidth = 2;
constexpr int Gap = 6;

}  // namespace

VerdictBanner::VerdictBanner(QWidget* parent) : QFrame(parent) { hide(); }

void VerdictBanner::Show(const VerdictText& text) {
  text_ = text;
  // Made rich text, escaped, so that a name that looks like markup shows as typed.
  setToolTip(Qt::convertFromPlainText(text.Tip, Qt::WhiteSpaceNormal));
  show();
  raise();
  update();
}

QFont VerdictBanner::WordFont() const {
  QFont bold = font();
  bold.setBold(true);
  return bold;
}

QRect VerdictBanner::TextRect() const {
  const int sign = height() - 4 * FrameWidth;
  return rect().adjusted(2 * FrameWidth + sign + Gap, 0, -2 * FrameWidth, 0);
}

QString VerdictBanner::ShownAfterWord() const {
  const QFontMetrics metrics(font());
  const int room = TextRect().width() - QFontMetrics(WordFont()).horizontalAdvance(text_.Word);
  const int fixed = metrics.horizontalAdvance(text_.Before + text_.After);
  QString line = text_.Before +
                 metrics.elidedText(text_.Source, Qt::ElideMiddle, std::max(room - fixed, 0)) +
                 text_.After;
  // With no room even for what stands around the name, the end goes.
  if (metrics.horizontalAdvance(line) > room) line = metrics.elidedText(line, Qt::ElideRight, room);
  return line;
}

void VerdictBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool marked = text_.Mark != RowMark::None;
  const QColor fill = marked ? MarkBackground(text_.Mark) : palette().color(QPalette::Base);
  const QColor ink = marked ? QColor(Qt::black) : palette().color(QPalette::Text);
  const QColor frame = marked ? MarkInk(text_.Mark) : palette().color(QPalette::Mid);
  painter.fillRect(rect(), frame);
  painter.fillRect(rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth), fill);
  const int sign = height() - 4 * FrameWidth;
  if (marked) {
    MarkSign(text_.Mark).paint(&painter, QRect(2 * FrameWidth, 2 * FrameWidth, sign, sign));
  }
  const QRect area = TextRect();
  painter.setPen(ink);
  painter.setFont(WordFont());
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text_.Word);
  const int word = QFontMetrics(WordFont()).horizontalAdvance(text_.Word);
  painter.setFont(font());
  painter.drawText(area.adjusted(word, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ShownAfterWord());
}
