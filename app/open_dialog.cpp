#include "app/open_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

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

}  // namespace

QFileDialog* NewOpenDialog(QWidget* parent) {
  auto* dialog = new QFileDialog(parent, QStringLiteral("请选择文件"));
  dialog->setObjectName(QStringLiteral("OpenDialog1"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // Any name is taken, an existing file or not: the job finds out.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(QStringLiteral("所有文件 (*)"));
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  // The same dialog on every desktop, one that takes names of missing files.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr || field->completer() == nullptr)
    qFatal("the open dialog has no name field");
  field->completer()->popup()->installEventFilter(new EnterTakesTypedName(*field, dialog));
  return dialog;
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
