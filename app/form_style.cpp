#include "app/form_style.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QTableWidget>
#include <QWidget>

void InitArtwork() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(veritond);
    return true;
  }();
  (void)registered;
}

QFont FormFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(pixelSize);
  return font;
}

void ApplyFormLook(QWidget& form, QSize clientSize) {
  form.setFont(FormFont());
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  form.setPalette(palette);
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

QTableWidget* NewReportList(QWidget* parent, const QStringList& columnCaptions) {
  auto* list = new QTableWidget(0, static_cast<int>(columnCaptions.size()), parent);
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
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() - 1);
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
