// The result list's context menu: copying rows, and the way to the options.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableWidget>

#include <algorithm>

#include "app/main_window.h"
#include "app/option_dialog.h"

void TForm1::CreatePopupMenu1() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N3 = PopupMenu1->addAction(QStringLiteral("复制选中值"), this, &TForm1::N3Click);
  N3->setObjectName(QStringLiteral("N3"));
  N1 = PopupMenu1->addAction(QStringLiteral("复制全部"), this, &TForm1::N1Click);
  N1->setObjectName(QStringLiteral("N1"));
  N2 = PopupMenu1->addAction(QStringLiteral("选项"), this, &TForm1::N2Click);
  N2->setObjectName(QStringLiteral("N2"));
  N4 = PopupMenu1->addAction(QStringLiteral("与剪贴板中的值比较"), this, &TForm1::N4Click);
  N4->setObjectName(QStringLiteral("N4"));
  N5 = PopupMenu1->addAction(QStringLiteral("与校验文件比较..."), this, &TForm1::N5Click);
  N5->setObjectName(QStringLiteral("N5"));
  PopupMenu1->setDefaultAction(N1);

  // Ctrl+C copies all rows and Ctrl+V compares while the list has the focus,
  // and nowhere else.
  N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  for (QAction* action : {N1, N4}) {
    action->setShortcutContext(Qt::WidgetShortcut);
    ListView1->addAction(action);
  }

  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
  // A click asks for the menu at the pointer; the Menu key at the current
  // cell, which may lie beside the part of the list in view: the menu opens
  // within that part.
  connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QRect view = ListView1->viewport()->rect();
    const QPoint inView(std::clamp(at.x(), view.left(), view.right()),
                        std::clamp(at.y(), view.top(), view.bottom()));
    PopupMenu1->popup(ListView1->viewport()->mapToGlobal(inView));
  });
}

void TForm1::PopupMenu1Popup() {
  N3->setVisible(!ListView1->selectionModel()->selectedRows().isEmpty());
}

// The row's name, " : ", its value and CR LF.
QString TForm1::RowText(int row) const {
  return ListView1->item(row, 0)->text() + QStringLiteral(" : ") + ListView1->item(row, 1)->text() +
         QStringLiteral("\r\n");
}

void TForm1::N1Click() {
  QString text;
  for (int row = 0; row < ListView1->rowCount(); ++row) text += RowText(row);
  QGuiApplication::clipboard()->setText(text);
}

void TForm1::N3Click() {
  const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  QGuiApplication::clipboard()->setText(RowText(selected.first().row()));
}

void TForm1::N2Click() {
  if (Form2->exec() == TForm2::mrCancel) return;
  if (ListView1->rowCount() > 0) Update();
}
