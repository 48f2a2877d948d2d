#include "app/match_mark.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// A mark's colours. Each keeps black text at a contrast well above what
// small text needs; the text is black on them whatever the desktop's colours.
struct MarkLook {
  QColor Background;
  QColor Selected;
  QColor Sign;
};
const MarkLook MatchLook{{0xC6, 0xEF, 0xCE}, {0x8C, 0xD6, 0x9C}, {0x1E, 0x7B, 0x34}};
const MarkLook MismatchLook{{0xFF, 0xC7, 0xCE}, {0xF2, 0x8C, 0x9A}, {0xB0, 0x00, 0x20}};
const QColor MarkTextColour(Qt::black);

const MarkLook& LookOf(RowMark mark) {
  return mark == RowMark::Mismatch ? MismatchLook : MatchLook;
}

}  // namespace

// A check mark or a cross, drawn rather than taken from a font or an icon
// theme, so that it looks the same on every desktop.
QIcon MarkSign(RowMark mark) {
  constexpr int side = 32;
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(LookOf(mark).Sign, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath sign;
  if (mark == RowMark::Mismatch) {
    sign.moveTo(7, 7);
    sign.lineTo(25, 25);
    sign.moveTo(25, 7);
    sign.lineTo(7, 25);
  } else {
    sign.moveTo(5, 17);
    sign.lineTo(13, 25);
    sign.lineTo(27, 7);
  }
  painter.drawPath(sign);
  return QIcon(pixmap);
}

QColor MarkBackground(RowMark mark) { return LookOf(mark).Background; }

QColor MarkInk(RowMark mark) { return LookOf(mark).Sign; }

namespace {

class MatchMarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto mark = static_cast<RowMark>(index.data(MatchMarkRole).toInt());
    if (mark == RowMark::None) return;
    option->backgroundBrush = LookOf(mark).Background;
    // The selection would hide the mark under the usual highlight.
    option->palette.setColor(QPalette::Highlight, LookOf(mark).Selected);
    option->palette.setColor(QPalette::Text, MarkTextColour);
    option->palette.setColor(QPalette::HighlightedText, MarkTextColour);
  }
};

}  // namespace

void MarkRow(QTableWidgetItem& caption, QTableWidgetItem& value, RowMark mark) {
  if (mark == RowMark::None) return;
  caption.setIcon(MarkSign(mark));
  caption.setData(MatchMarkRole, static_cast<int>(mark));
  value.setData(MatchMarkRole, static_cast<int>(mark));
}

void ShowMatchMarks(QTableWidget& list) {
  list.setItemDelegate(new MatchMarkDelegate(&list));
  const int side = list.verticalHeader()->defaultSectionSize() - 2;
  list.setIconSize(QSize(side, side));
}
