#include "app/form_style.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>

namespace {

// A header whose sections are as tall as the rows beneath them and a few
// pixels more, rather than as tall as the font's whole line: a CJK face's
// line is far taller than its letters.
class ReportHeader : public QHeaderView {
 public:
  ReportHeader(int rowHeight, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), height_(rowHeight + 4) {}

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override {
    return {QHeaderView::sectionSizeFromContents(logicalIndex).width(), height_};
  }

 private:
  int height_;
};

// A list that only ever scrolls sideways by its scroll bar: a click or a key
// that makes a wide cell the current one would otherwise scroll it into view
// and hide the first column, the one that names the rows.
class ReportList : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  void scrollTo(const QModelIndex& index, ScrollHint hint) override {
    const int sideways = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
  }
};

// Rows as tall as the font's letters with a pixel to spare above and below
// (the grid line takes one of them), or as a check box needs.
int RowHeight(const QWidget& list, ListRows rows) {
  const int letters = QFontInfo(list.font()).pixelSize() + 2;
  if (rows == ListRows::Compact) return letters;
  return std::max(letters, list.style()->pixelMetric(QStyle::PM_IndicatorHeight) + 1);
}

}  // namespace

void InitArtwork() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(veritond);
    return true;
  }();
  (void)registered;
}

QFont FormFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(pixelSize);
  return font;
}

void ApplyFormLook(QWidget& form, QSize clientSize) {
  form.setFont(FormFont());
  // A role, not a colour: it follows the desktop's palette when that changes.
  form.setBackgroundRole(QPalette::Button);
  form.setAutoFillBackground(true);
  form.setFixedSize(clientSize);
}

QIcon GlyphIcon(const QString& name) {
  const QString stem = QStringLiteral(":/veritond/") + name;
  QIcon icon;
  icon.addPixmap(QPixmap(stem + QStringLiteral(".png")), QIcon::Normal);
  icon.addPixmap(QPixmap(stem + QStringLiteral("-disabled.png")), QIcon::Disabled);
  return icon;
}

QTableWidget* NewReportList(QWidget* parent, const QStringList& columnCaptions, ListRows rows) {
  auto* list = new ReportList(0, static_cast<int>(columnCaptions.size()), parent);
  const int rowHeight = RowHeight(*list, rows);
  list->setHorizontalHeader(new ReportHeader(rowHeight, list));
  list->setHorizontalHeaderLabels(columnCaptions);
  list->setShowGrid(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setTabKeyNavigation(false);  // Tab leaves the list, as in every other control
  list->setWordWrap(false);
  list->setTextElideMode(Qt::ElideNone);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->verticalHeader()->hide();
  list->verticalHeader()->setMinimumSectionSize(1);
  list->verticalHeader()->setDefaultSectionSize(rowHeight);
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = list->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setStretchLastSection(false);
  header->setHighlightSections(false);
  return list;
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Veritond"), text);
}
