// The window's file dialogs: Chinese to the last column whatever the
// system's language, columns as wide as their contents, and the name typed
// taken on Enter, in every folder.

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <limits>

#include "app/file_details.h"
#include "app/open_dialog.h"
#include "suites.h"
#include "window_fixture.h"

namespace {

constexpr int LoadTimeoutMs = 10000;

// The dialog shown on folder, its rows there once read; nullptr when they
// never come.
QTreeView* ShownOn(QFileDialog& dialog, const QString& folder, int rows) {
  dialog.setDirectory(folder);
  dialog.show();
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  const bool read = QTest::qWaitFor(
      [&] { return details->model()->rowCount(details->rootIndex()) == rows; }, LoadTimeoutMs);
  return read ? details : nullptr;
}

QString Cell(const QTreeView* details, const QString& name, int column) {
  const QAbstractItemModel* model = details->model();
  for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, 0, details->rootIndex());
    if (index.data().toString() == name)
      return model->index(row, column, details->rootIndex()).data().toString();
  }
  return {};
}

}  // namespace

class FileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Sizes, types and dates in Chinese, not in the system's language: the
  // test runs under whatever LANG the machine has (C.UTF-8 on a bare one).
  void detailsInChinese() {
    const QTemporaryDir dir;
    const QString small = WriteFile(dir, QStringLiteral("small.txt"), oracle::FromText("words\n"));
    WriteFile(dir, QStringLiteral("large.png"), oracle::Bytes(600'000, 0));
    QDir(dir.path()).mkdir(QStringLiteral("x"));
    Form1Fixture f;
    QFileDialog* dialog = NewOpenDialog(&f.Window());
    const QTreeView* details = ShownOn(*dialog, dir.path(), 3);
    QVERIFY(details != nullptr);
    QCOMPARE(Cell(details, QStringLiteral("small.txt"), 1), QStringLiteral("6 字节"));
    QCOMPARE(Cell(details, QStringLiteral("large.png"), 1), QStringLiteral("585.9 KB"));
    QCOMPARE(Cell(details, QStringLiteral("x"), 1), QString());
    QCOMPARE(Cell(details, QStringLiteral("x"), 2), QStringLiteral("文件夹"));
    QCOMPARE(Cell(details, QStringLiteral("small.txt"), 2), QStringLiteral("纯文本文档"));
    QCOMPARE(Cell(details, QStringLiteral("small.txt"), 3),
             QLocale(QLocale::Chinese, QLocale::China)
                 .toString(QFileInfo(small).lastModified(), QLocale::ShortFormat));
    // Every column as wide as what it shows.
    for (int column = 1; column < 4; ++column) {
      const auto* view = static_cast<const QAbstractItemView*>(details);
      QVERIFY2(view->sizeHintForColumn(column) <= details->header()->sectionSize(column),
               qPrintable(QString::number(column)));
    }
    dialog->reject();
  }

  void sizesInChinese_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64{0} << QStringLiteral("0 字节");
    QTest::newRow("below a KB") << qint64{1023} << QStringLiteral("1023 字节");
    QTest::newRow("a KB") << qint64{1024} << QStringLiteral("1.0 KB");
    QTest::newRow("a DVD") << qint64{4'700'000'000} << QStringLiteral("4.4 GB");
    QTest::newRow("the most") << std::numeric_limits<qint64>::max() << QStringLiteral("8.0 EB");
  }
  void sizesInChinese() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(ChineseFileDetails::SizeText(bytes), text);
  }

  // A full path typed key by key into the field, its completion list open,
  // then Enter: the dialog takes the typed file, whatever folder it shows,
  // one-letter folders included ("~/x/FILE" typed in x).
  void enterTakesTypedPath_data() {
    QTest::addColumn<QString>("folder");  // where the file is, in the scratch folder
    QTest::addColumn<QString>("shown");   // the folder the dialog shows
    QTest::newRow("in a one-letter folder, shown") << QStringLiteral("x") << QStringLiteral("x");
    QTest::newRow("in a two-letter folder, shown") << QStringLiteral("ab") << QStringLiteral("ab");
  }
  void enterTakesTypedPath() {
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    const QTemporaryDir dir;
    const QString path =
        WriteFile(dir, folder + QStringLiteral("/file.bin"), oracle::FromText("f"));
    Form1Fixture f;
    QFileDialog* dialog = NewOpenDialog(&f.Window());
    dialog->setDirectory(dir.filePath(shown));
    QString chosen;
    bool listShown = false;
    QTimer::singleShot(0, [&] {
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      dialog->activateWindow();
      field->setFocus();
      for (const QChar key : path) {
        QTest::keyClicks(field, QString(key));
        QTest::qWait(5);
      }
      QCompleter* completer = field->completer();
      listShown = QTest::qWaitFor([&] {
        completer->setCompletionPrefix(field->text());
        completer->complete();
        return completer->popup()->isVisible();
      });
      QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
      if (dialog->isVisible()) dialog->reject();
    });
    chosen = AskFileName(*dialog);
    QVERIFY(listShown);
    QCOMPARE(chosen, path);
  }
};

REGISTER_APP_SUITE(FileDialogTest);

#include "file_dialog_test.moc"
