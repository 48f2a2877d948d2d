#include "app/open_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

#include "app/file_details.h"

namespace {

// The name field offers the folder's names in a list that opens as the name
// is typed. Enter there takes the name as typed, as in the field, unless a
// name of the list has been picked: the list would take the key, and the
// dialog would stay open.
class EnterTakesTypedName : public QObject {
 public:
  EnterTakesTypedName(QLineEdit& field, QObject* parent) : QObject(parent), field_(field) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* list = qobject_cast<QAbstractItemView*>(watched);
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || list == nullptr ||
        list->currentIndex().isValid()) {
      return false;
    }
    list->hide();
    QApplication::sendEvent(&field_, event);
    return true;
  }

 private:
  QLineEdit& field_;
};

// Qt's dialog selects in its list each existing path as the name is typed
// and takes a selected row before the typed name. Of a path typed through
// the folder it shows ("~/x/FILE" typed in x), it selects that folder, and
// a one-letter folder's row, selected with the same key that deselects the
// row of the folder above, stays selected out of Qt's own sight (its
// selection model checks a pending deselection by row numbers alone, and
// new rows are row 0): the dialog takes the folder, and Enter only opens it
// or does nothing. So the list's selection is the typed name's row, or none,
// whenever the name changes.
void SelectTypedName(QFileDialog& dialog, const QString& typed) {
  auto* files = dialog.findChild<QFileSystemModel*>();
  auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (files == nullptr || view == nullptr) return;
  QString path = typed.trimmed();
  if (path == u'~' || path.startsWith(QStringLiteral("~/"))) path = QDir::homePath() + path.mid(1);
  const QModelIndex named = path.isEmpty() || typed.contains(u'"')
                                ? QModelIndex()
                                : files->index(dialog.directory().absoluteFilePath(path));
  const QModelIndex row =
      dialog.proxyModel() != nullptr ? dialog.proxyModel()->mapFromSource(named) : named;
  QItemSelectionModel* selection = view->selectionModel();
  if (row.isValid()) {
    selection->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    selection->clearSelection();
  }
}

// The details view's columns as wide as their contents, the name's taking
// the rest: sizes, types and dates whole at any scale.
void FitColumns(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (details == nullptr) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

QFileDialog* NewFileDialog(QWidget* parent, const QString& title, const QString& objectName,
                           QFileDialog::FileMode mode) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setObjectName(objectName);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(mode);
  dialog->setNameFilter(QStringLiteral("所有文件 (*)"));
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  // The same dialog on every desktop, one that takes names of missing files.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setProxyModel(new ChineseFileDetails(dialog));
  FitColumns(*dialog);
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr || field->completer() == nullptr)
    qFatal("the file dialog has no name field");
  field->completer()->popup()->installEventFilter(new EnterTakesTypedName(*field, dialog));
  // Connected after the dialog's own handler, so it runs after it.
  QObject::connect(field, &QLineEdit::textChanged, dialog,
                   [dialog](const QString& typed) { SelectTypedName(*dialog, typed); });
  return dialog;
}

QFileDialog* NewOpenDialog(QWidget* parent) {
  // Any name is taken, an existing file or not: the job finds out.
  return NewFileDialog(parent, QStringLiteral("请选择文件"), QStringLiteral("OpenDialog1"),
                       QFileDialog::AnyFile);
}

QString AskFileName(QFileDialog& dialog) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* completer = dialog.findChild<QCompleter*>();
  field->setCompleter(completer);
  const int answer = dialog.exec();
  // The list opens again by itself once its folder has been read, which can
  // be after the dialog has closed, and then takes the next click; without
  // its field it opens no more, until the next use gives it back.
  completer->popup()->hide();
  field->setCompleter(nullptr);
  if (answer != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
