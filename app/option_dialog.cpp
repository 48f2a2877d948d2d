#include "app/option_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

#include "app/form_style.h"

TForm2::TForm2(::HashResults& results, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      results_(results) {
  InitArtwork();
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("选项"));
  ApplyFormLook(*this, QSize(268, 282));

  ListView1 = Place(NewReportList(this, {QStringLiteral("算法")}, ListRows::WithCheckBoxes),
                    "ListView1", {16, 10, 145, 177});
  for (int row = 0; row < RowCount; ++row) {
    auto* item = new QTableWidgetItem(
        QString::fromLatin1(ResultRows[static_cast<std::size_t>(row)].Caption));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // A check box from the start, so that the column is sized with it.
    item->setCheckState(Qt::Checked);
    ListView1->insertRow(row);
    ListView1->setItem(row, 0, item);
  }

  CheckBox1 = Place(new QCheckBox(QStringLiteral("哈希值显示为小写字母"), this), "CheckBox1",
                    {16, 208, 153, 17});

  BitBtn3 = Place(new QPushButton(GlyphIcon(QStringLiteral("save")), QStringLiteral("保存"), this),
                  "BitBtn3", {16, 247, 75, 25});
  BitBtn3->setDefault(true);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm2::BitBtn3Click);
  BitBtn4 =
      Place(new QPushButton(GlyphIcon(QStringLiteral("cancel")), QStringLiteral("取消"), this),
            "BitBtn4", {176, 247, 75, 25});
  connect(BitBtn4, &QPushButton::clicked, this, &TForm2::reject);
  BitBtn1 = Place(new QPushButton(QStringLiteral("全部选择"), this), "BitBtn1", {176, 8, 75, 25});
  connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
  BitBtn2 = Place(new QPushButton(QStringLiteral("取消全选"), this), "BitBtn2", {176, 48, 75, 25});
  connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);

  QWidget* const order[] = {ListView1, CheckBox1, BitBtn3, BitBtn4, BitBtn1, BitBtn2};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm2::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TForm2::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
  }
}

void TForm2::FormShow() {
  // Client area over client area: before the first showing the dialog's
  // frame is not known yet, so centring frames would place that showing
  // half a title bar off; the two windows' frames are alike.
  if (const QWidget* owner = parentWidget()) {
    QRect place = geometry();
    place.moveCenter(owner->geometry().center());
    setGeometry(place);
  }
  CheckBox1->setChecked(!results_.UpperHex);
  for (int row = 0; row < RowCount; ++row) {
    ListView1->item(row, 0)->setCheckState(
        results_.ShowFlags[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked);
  }
  ListView1->setFocus();
}

void TForm2::TickEveryRow(bool ticked) {
  for (int row = 0; row < RowCount; ++row) {
    ListView1->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

void TForm2::BitBtn1Click() { TickEveryRow(true); }

void TForm2::BitBtn2Click() { TickEveryRow(false); }

void TForm2::BitBtn3Click() {
  bool anyTicked = false;
  for (int row = 0; row < RowCount; ++row)
    anyTicked = anyTicked || ListView1->item(row, 0)->checkState() == Qt::Checked;
  if (!anyTicked) {
    ShowErrorBox(this, QStringLiteral("请至少选择一种算法"));
    return;
  }
  for (int row = 0; row < RowCount; ++row) {
    results_.ShowFlags[static_cast<std::size_t>(row)] =
        ListView1->item(row, 0)->checkState() == Qt::Checked;
  }
  results_.UpperHex = !CheckBox1->isChecked();
  done(mrOk);
}

void TForm2::reject() { done(mrCancel); }
