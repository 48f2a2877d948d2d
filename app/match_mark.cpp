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

// Both keep black text at a contrast well above what small text needs; the
// text is black on them whatever the desktop's colours.
const QColor MarkColour(0xC6, 0xEF, 0xCE);
const QColor SelectedMarkColour(0x8C, 0xD6, 0x9C);
const QColor MarkTextColour(Qt::black);
const QColor CheckColour(0x1E, 0x7B, 0x34);

// Drawn rather than taken from a font or an icon theme, so that it looks
// the same on every desktop.
QIcon CheckIcon() {
  constexpr int side = 32;
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(CheckColour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(5, 17);
  tick.lineTo(13, 25);
  tick.lineTo(27, 7);
  painter.drawPath(tick);
  return QIcon(pixmap);
}

class MatchMarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(MatchMarkRole).toBool()) return;
    option->backgroundBrush = MarkColour;
    // The selection would hide the mark under the usual highlight.
    option->palette.setColor(QPalette::Highlight, SelectedMarkColour);
    option->palette.setColor(QPalette::Text, MarkTextColour);
    option->palette.setColor(QPalette::HighlightedText, MarkTextColour);
  }
};

}  // namespace

void MarkMatchedRow(QTableWidgetItem& caption, QTableWidgetItem& value) {
  caption.setIcon(CheckIcon());
  caption.setData(MatchMarkRole, true);
  value.setData(MatchMarkRole, true);
}

void ShowMatchMarks(QTableWidget& list) {
  list.setItemDelegate(new MatchMarkDelegate(&list));
  const int side = list.verticalHeader()->defaultSectionSize() - 2;
  list.setIconSize(QSize(side, side));
}
