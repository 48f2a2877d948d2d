#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>

#include "app/match_mark.h"
#include "app/outcome_text.h"
#include "app/readable_colour.h"
#include "build_info.h"
#include "job/hash_job.h"
#include "suites.h"
#include "window_fixture.h"

namespace {

QString FileNameOf(const TForm1& window) {
  return QFile::decodeName(QByteArray::fromStdString(window.HashResults.FileName));
}

// Types name into the open dialog's name field and presses Enter.
void TypeNameAndEnter(QFileDialog* dialog, const QString& name) {
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr) qFatal("the open dialog has no name field");
  // Where a user types: in the field of the active dialog.
  dialog->activateWindow();
  if (!QTest::qWaitForWindowActive(dialog)) qWarning("the open dialog is not active");
  field->setFocus();
  field->setText(name);
  QTest::keyClick(field, Qt::Key_Return);
}

// Receives what QDesktopServices::openUrl is asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(const QString& scheme) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "Open");
  }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }

  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.append(url); }

 private:
  QString scheme_;
};

}  // namespace

Q_DECLARE_METATYPE(TaskOutcome)

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startState() {
    Form1Fixture f;
    TForm1& window = f.Window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Veritond"));
    QCOMPARE(window.size(), QSize(489, 325));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window.windowIcon().isNull());

    QCOMPARE(f.Captions(), AllCaptions());
    QCOMPARE(f.Values(), EmptyValues(9));
    QVERIFY(window.HashResults.FileName.empty());
    QVERIFY(!window.HashResults.HashDone);
    QVERIFY(!f.Find<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(f.Find<QPushButton>("BtnSelect")->isEnabled());
    QVERIFY(f.Find<QPushButton>("BtnSelect")->isDefault());
    QCOMPARE(f.Find<QPushButton>("BtnQuit")->text(), QStringLiteral("退出"));
    QCOMPARE(f.Find<QProgressBar>("ProgressBar1")->value(), 0);
    QVERIFY(window.acceptDrops());
    QCOMPARE(f.Find<QLabel>("Label1")->text(), QStringLiteral(EXPECTED_VERSION_LABEL));
    QVERIFY(f.FileLabelText().isEmpty());
    QVERIFY(f.Options() != nullptr && f.Options()->isHidden());
    QVERIFY(!f.Find<QLabel>("Image1")->pixmap().isNull());
    QCOMPARE(f.Find<QLabel>("Image1")->pixmap().size(), QSize(64, 64));
  }

  // Controls at their places; labels and links size themselves to their
  // texts, so for them only the corner is fixed and the text must fit.
  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("sizesToText");
    const auto row = [](const char* name, QRect place, bool sizesToText) {
      QTest::newRow(name) << QString::fromLatin1(name) << place << sizesToText;
    };
    row("Image1", {8, 253, 64, 64}, false);
    row("Label1", {297, 254, 86, 13}, true);
    row("Label2", {120, 212, 264, 13}, true);
    row("Label3", {86, 263, 115, 29}, false);
    row("Label4", {361, 149, 120, 13}, true);
    row("Label5", {230, 256, 42, 13}, true);
    row("Label6", {230, 275, 42, 13}, true);
    row("Label7", {230, 294, 42, 13}, true);
    row("ProgressBar1", {8, 168, 473, 25}, false);
    row("BtnSelect", {8, 207, 83, 25}, false);
    row("ListView1", {8, 8, 473, 137}, false);
    row("LinkLabel1", {297, 296, 110, 17}, true);
    row("BtnQuit", {406, 207, 75, 25}, false);
    row("LinkLabel2", {297, 273, 87, 17}, true);
    row("CheckBox1", {279, 231, 97, 17}, false);
    row("FileLabel", {8, 149, 345, 13}, false);
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, sizesToText);
    Form1Fixture f;
    const QWidget* control = f.Find<QWidget>(qPrintable(name));
    QVERIFY(control != nullptr);
    if (!sizesToText) {
      QCOMPARE(control->geometry(), place);
      return;
    }
    QCOMPARE(control->pos(), place.topLeft());
    QVERIFY(control->width() >= control->sizeHint().width());
    QVERIFY(QRect(QPoint(0, 0), f.Window().size()).contains(control->geometry()));
  }

  void tabOrder() {
    Form1Fixture f;
    QVERIFY(f.Activate());
    f.Find<QPushButton>("BtnSelect")->setFocus();
    for (const char* next :
         {"ListView1", "LinkLabel1", "BtnQuit", "LinkLabel2", "CheckBox1", "BtnSelect"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
  }

  void chooseFileRunsJob_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("empty file") << 0;
    QTest::newRow("small file") << 1000;
    QTest::newRow("one chunk and one byte") << static_cast<int>(ChunkSize) + 1;
  }
  void chooseFileRunsJob() {
    QFETCH(int, length);
    const QTemporaryDir dir;
    const oracle::Bytes content = SampleContent(static_cast<std::size_t>(length));
    const QString path = WriteFile(dir, QStringLiteral("chosen.bin"), content);
    Form1Fixture f;
    OnModal<QFileDialog> choose([&](QFileDialog* dialog) { TypeNameAndEnter(dialog, path); });
    QTest::mouseClick(f.Find<QPushButton>("BtnSelect"), Qt::LeftButton);
    QVERIFY(choose.Acted());
    QVERIFY(f.JobEnds());
    QCOMPARE(FileNameOf(f.Window()), path);
    QCOMPARE(f.Values(), ExpectedValues(content));
    QVERIFY(ColumnFitsCells(f.List(), 1));
    QCOMPARE(f.FileLabelText(), QStringLiteral("文件：") + path);
    QCOMPARE(f.Find<QProgressBar>("ProgressBar1")->value(), 0);
  }

  // The name goes to the job unchanged; the job cannot open it, and the
  // values of the file before must not stay on screen as if they were its.
  void chooseMissingFile() {
    const QTemporaryDir dir;
    const QString earlier = WriteFile(dir, QStringLiteral("earlier.txt"), oracle::FromText("abc"));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    Form1Fixture f;
    QVERIFY(f.HashByDrop(earlier));

    QString title;
    OnModal<QFileDialog> choose([&](QFileDialog* dialog) {
      title = dialog->windowTitle();
      TypeNameAndEnter(dialog, missing);
    });
    f.Window().BtnSelectClick();
    QVERIFY(choose.Acted());
    QCOMPARE(title, QStringLiteral("请选择文件"));
    QVERIFY(f.JobEnds());
    QCOMPARE(FileNameOf(f.Window()), missing);
    QVERIFY(!QFile::exists(missing));
    QCOMPARE(f.Values(), EmptyValues(9));
    QCOMPARE(f.FileLabelText(), QStringLiteral("无法打开：") + missing);
    QVERIFY(f.FileTip().startsWith(missing + u'\n'));
    QCOMPARE(f.Find<QPushButton>("BtnQuit")->text(), QStringLiteral("退出"));
    QVERIFY(f.Find<QPushButton>("BtnSelect")->isEnabled());

    // The dialog starts from the name chosen before; cancelling it changes nothing.
    QString offered;
    OnModal<QFileDialog> cancel([&](QFileDialog* dialog) {
      offered = dialog->selectedFiles().value(0);
      dialog->reject();
    });
    f.Window().BtnSelectClick();
    QVERIFY(cancel.Acted());
    QCOMPARE(offered, missing);
    QVERIFY(CurrentJob == nullptr);
    QCOMPARE(FileNameOf(f.Window()), missing);
  }

  // Why a job could not hash its file: the label's state, and the reason in
  // Chinese under the path in its tip, for the failures a test can cause.
  void failureReasons_data() {
    QTest::addColumn<QString>("name");  // in a scratch folder, unless absolute
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    const QString notOpened = QStringLiteral("无法打开：");
    QTest::newRow("missing") << QStringLiteral("missing.txt") << notOpened
                             << QStringLiteral("文件不存在");
    QTest::newRow("a file on the way")
        << QStringLiteral("file.txt/inside") << notOpened << QStringLiteral("文件不存在");
    QTest::newRow("a folder") << QStringLiteral("folder") << notOpened
                              << QStringLiteral("这是文件夹，不是文件");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << notOpened
                            << QStringLiteral("不是普通文件");
    // Reading a process's memory at address 0 fails.
    QTest::newRow("read error") << QStringLiteral("/proc/self/mem") << QStringLiteral("读取失败：")
                                << QStringLiteral("读取出错，系统错误 5（EIO）");
  }
  void failureReasons() {
    QFETCH(QString, name);
    QFETCH(QString, state);
    QFETCH(QString, reason);
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    WriteFile(dir, QStringLiteral("file.txt"), oracle::FromText("a file"));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600),
             0);
    const QString path = QDir(dir.path()).filePath(name);
    Form1Fixture f;
    f.Window().OpenFiles({path});
    QVERIFY(f.JobEnds());
    QCOMPARE(f.FileLabelText(), state + path);
    QCOMPARE(f.FileTip(), path + u'\n' + reason);
    QCOMPARE(f.Values(), EmptyValues(9));
  }

  // The reasons no test can cause cheaply, from the same table.
  void outcomeTexts_data() {
    QTest::addColumn<TaskOutcome>("outcome");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    const auto failed = [](FailedAt at, FailureCause cause, int number = 0) {
      return TaskOutcome::FailedWith({at, cause, number});
    };
    const QString notOpened = QStringLiteral("无法打开：");
    QTest::newRow("hashed") << TaskOutcome{TaskOutcome::Kind::Hashed} << QStringLiteral("文件：")
                            << QString();
    QTest::newRow("stopped") << TaskOutcome{TaskOutcome::Kind::Stopped}
                             << QStringLiteral("已停止：") << QString();
    QTest::newRow("changed while read")
        << TaskOutcome{TaskOutcome::Kind::ChangedWhileRead}
        << QStringLiteral("读取期间文件被修改：")
        << QStringLiteral("哈希值按读到的内容计算，可能与文件现在的内容不同");
    QTest::newRow("no permission") << failed(FailedAt::Open, FailureCause::System, EACCES)
                                   << notOpened << QStringLiteral("没有读取权限");
    QTest::newRow("not permitted") << failed(FailedAt::Open, FailureCause::System, EPERM)
                                   << notOpened << QStringLiteral("没有读取权限");
    QTest::newRow("no buffer") << failed(FailedAt::Open, FailureCause::OutOfMemory) << notOpened
                               << QStringLiteral("内存不足");
    QTest::newRow("no memory to open") << failed(FailedAt::Open, FailureCause::System, ENOMEM)
                                       << notOpened << QStringLiteral("内存不足");
    QTest::newRow("a socket") << failed(FailedAt::Open, FailureCause::System, ENXIO) << notOpened
                              << QStringLiteral("系统错误 6（ENXIO）");
    QTest::newRow("a number without a name") << failed(FailedAt::Open, FailureCause::System, 4000)
                                             << notOpened << QStringLiteral("系统错误 4000");
    QTest::newRow("any error while reading")
        << failed(FailedAt::Read, FailureCause::System, EACCES) << QStringLiteral("读取失败：")
        << QStringLiteral("读取出错，系统错误 13（EACCES）");
  }
  void outcomeTexts() {
    QFETCH(TaskOutcome, outcome);
    QFETCH(QString, state);
    QFETCH(QString, reason);
    const OutcomeText text = TextOf(outcome);
    QCOMPARE(text.State, state);
    QCOMPARE(text.Reason, reason);
  }

  // A name typed into the open dialog key by key, as a user types it, then
  // Enter: nothing of the dialog stays on screen, not even the name field's
  // completion list, so the first click on "停止" stops the job, and Ctrl+C
  // and Ctrl+V in the list act on the window.
  void typedNameLeavesNothingOnScreen() {
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("typed");
    const QString small = WriteFile(dir, QStringLiteral("typed.txt"), content);
    const QString huge = WriteHugeSparseFile(dir);
    Form1Fixture f;
    QVERIFY(f.Activate());
    const auto choose = [&](const QString& path) {
      bool closedByEnter = false;
      bool listShown = false;
      OnModal<QFileDialog> type([&](QFileDialog* dialog) {
        // The name typed, and the field's completion list open on it, as
        // it opens once the folder has been read.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        field->setText(path);
        QCompleter* completer = field->completer();
        completer->setCompletionPrefix(path);
        listShown = QTest::qWaitFor([&] {
          completer->complete();
          return completer->popup()->isVisible();
        });
        // Enter, through the window as a typed key comes: to the list.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        closedByEnter = !dialog->isVisible();
        if (!closedByEnter) dialog->reject();
      });
      QTest::keyClick(f.List(), Qt::Key_Return);
      return type.Acted() && listShown && closedByEnter;
    };
    const auto onlyWindowShown = [&] {
      QTest::qWait(300);  // time for anything that opens late
      for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible() && shown != &f.Window()) {
          qWarning("also shown: %s", shown->metaObject()->className());
          return false;
        }
      }
      // The desktop hands the keys back to the window once the dialog is
      // gone; the offscreen platform does not.
      return f.Activate();
    };

    QVERIFY(choose(huge));
    QVERIFY(f.BecomesBusy());
    QVERIFY(onlyWindowShown());
    QTest::mouseClick(f.Find<QPushButton>("BtnQuit"), Qt::LeftButton);
    QVERIFY(f.JobEnds());
    QCOMPARE(f.FileLabelText(), QStringLiteral("已停止：") + huge);

    QVERIFY(f.HashByDrop(small));
    QTableWidget* list = f.List();
    const QPoint md5 = list->visualItemRect(list->item(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, md5);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const QStringList values = ExpectedValues(content);
    QCOMPARE(Clipboard(), CopyText(AllCaptions(), values));
    QGuiApplication::clipboard()->setText(values[4]);
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list->item(4, 0)->data(MatchMarkRole).toInt(), static_cast<int>(RowMark::Match));
  }

  void cancelChoiceKeepsValues() {
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("kept");
    const QString path = WriteFile(dir, QStringLiteral("kept.txt"), content);
    Form1Fixture f;
    QVERIFY(f.HashByDrop(path));
    OnModal<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
    f.Window().BtnSelectClick();
    QVERIFY(cancel.Acted());
    QVERIFY(CurrentJob == nullptr);
    QCOMPARE(FileNameOf(f.Window()), path);
    QCOMPARE(f.Values(), ExpectedValues(content));
  }

  void dropOneFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    QTest::newRow("two chunks and a few bytes")
        << QStringLiteral("two chunks.bin") << static_cast<int>(2 * ChunkSize) + 5;
    // Longer than the 259 characters a fixed name buffer would hold.
    QTest::newRow("name of 300 characters")
        << QString(120, u'd') + u'/' + QString(120, u'e') + u'/' + QString(60, u'f') << 77;
    QTest::newRow("Chinese name") << QStringLiteral("文件 名.txt") << 3;
    // Shown as typed, in the label and its tip alike.
    QTest::newRow("name that looks like markup") << QStringLiteral("<b>bold & <i>.txt") << 4;
  }
  void dropOneFile() {
    QFETCH(QString, name);
    QFETCH(int, length);
    const QTemporaryDir dir;
    const oracle::Bytes content = SampleContent(static_cast<std::size_t>(length));
    const QString path = WriteFile(dir, name, content);
    Form1Fixture f;
    QVERIFY(DropFiles(f.Window(), {path}));
    QVERIFY(CurrentJob != nullptr);
    QVERIFY(f.JobEnds());
    QCOMPARE(FileNameOf(f.Window()), path);
    QCOMPARE(f.Values(), ExpectedValues(content));

    // The label names the file in one line, shortened in the middle where
    // needed; its tip gives the whole path.
    const auto* label = f.Find<QLabel>("FileLabel");
    QCOMPARE(f.FileTip(), path);
    QVERIFY(label->text().startsWith(QStringLiteral("文件：")));
    QVERIFY(label->text().endsWith(path.right(3)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
  }

  // The window only reads the file, so a drop is a copy whatever the source
  // proposes (a source told "moved" may delete its file), and a source that
  // allows no copy is refused.
  void dropIsACopy_data() {
    QTest::addColumn<Qt::DropActions>("allowed");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<bool>("taken");
    QTest::newRow("copy or move, Shift proposing a move")
        << (Qt::CopyAction | Qt::MoveAction) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("copy, move or link")
        << (Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) << Qt::KeyboardModifiers() << true;
    QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::KeyboardModifiers()
                               << false;
  }
  void dropIsACopy() {
    QFETCH(Qt::DropActions, allowed);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(bool, taken);
    const QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("dropped.txt"), oracle::FromText("d"));
    Form1Fixture f;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, keys);
    if (keys == Qt::ShiftModifier) QCOMPARE(enter.proposedAction(), Qt::MoveAction);
    QDragMoveEvent move(at, allowed, &data, Qt::LeftButton, keys);
    QDropEvent drop(at, allowed, &data, Qt::LeftButton, keys);
    for (QDropEvent* event :
         {static_cast<QDropEvent*>(&enter), static_cast<QDropEvent*>(&move), &drop}) {
      QApplication::sendEvent(&f.Window(), event);
      QCOMPARE(event->isAccepted(), taken);
      if (taken) QCOMPARE(event->dropAction(), Qt::CopyAction);
    }
    QCOMPARE(CurrentJob != nullptr, taken);
    QVERIFY(f.JobEnds());
    QCOMPARE(FileNameOf(f.Window()), taken ? path : QString());
  }

  // `veritond FILE`: the names after the program's own, as a file manager
  // gives them; a relative one is taken from where the program started.
  void filesFromCommandLine_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("hashed");  // relative to the test's folder; empty: none
    QTest::addColumn<bool>("refused");
    QTest::newRow("no name") << QStringList() << QString() << false;
    QTest::newRow("a whole path") << QStringList{QStringLiteral("%1/one.txt")}
                                  << QStringLiteral("one.txt") << false;
    // Taken as the shell would, through sub: not shortened as a mere string.
    QTest::newRow("a relative name") << QStringList{QStringLiteral("sub/../one.txt")}
                                     << QStringLiteral("sub/../one.txt") << false;
    QTest::newRow("two names") << QStringList{QStringLiteral("%1/one.txt"),
                                              QStringLiteral("%1/two.txt")}
                               << QString() << true;
  }
  void filesFromCommandLine() {
    QFETCH(QStringList, names);
    QFETCH(QString, hashed);
    QFETCH(bool, refused);
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("named");
    WriteFile(dir, QStringLiteral("one.txt"), content);
    WriteFile(dir, QStringLiteral("two.txt"), oracle::FromText("other"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    for (QString& name : names) name = name.arg(dir.path());
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Form1Fixture f;
    MessageBoxWatch box;
    f.Window().OpenFiles(names);
    const bool started = CurrentJob != nullptr;
    QDir::setCurrent(startedIn);
    QVERIFY(f.JobEnds());
    QCOMPARE(started, !hashed.isEmpty());
    if (!hashed.isEmpty()) {
      QCOMPARE(FileNameOf(f.Window()), dir.filePath(hashed));
      QCOMPARE(f.Values(), ExpectedValues(content));
    }
    if (refused) {
      QVERIFY(QTest::qWaitFor([&] { return box.Seen(); }));
      QCOMPARE(box.text, QStringLiteral("本窗口只支持单个文件拖放"));
    } else {
      QCoreApplication::processEvents();
      QVERIFY(!box.Seen());
    }
  }

  void dropTwoFiles() {
    const QTemporaryDir dir;
    const QString first = WriteFile(dir, QStringLiteral("a.txt"), oracle::FromText("a"));
    const QString second = WriteFile(dir, QStringLiteral("b.txt"), oracle::FromText("b"));
    Form1Fixture f;
    MessageBoxWatch box;
    // Refused: the source must not take the files as handed over.
    QVERIFY(!DropFiles(f.Window(), {first, second}));
    QVERIFY(CurrentJob == nullptr);
    QVERIFY(QTest::qWaitFor([&] { return box.Seen(); }));
    QCOMPARE(box.text, QStringLiteral("本窗口只支持单个文件拖放"));
    QCOMPARE(box.title, QStringLiteral("Veritond"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(f.Window().HashResults.FileName.empty());
    QCOMPARE(f.Values(), EmptyValues(9));
  }

  void dropWithoutLocalFile() {
    Form1Fixture f;
    MessageBoxWatch box;
    QVERIFY(!DropUrls(f.Window(), {QUrl(QStringLiteral("https://example.org/a.txt"))}));
    QCoreApplication::processEvents();
    QVERIFY(CurrentJob == nullptr);
    QVERIFY(!box.Seen());
    QVERIFY(f.Window().HashResults.FileName.empty());
  }

  // Busy from the job's first step to its end; drops and the select button
  // do nothing meanwhile; a stop makes the window idle with empty values,
  // and the next job runs to its end.
  void busyAndIdle() {
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    const oracle::Bytes content = oracle::FromText("after the stop");
    const QString small = WriteFile(dir, QStringLiteral("small.txt"), content);
    Form1Fixture f;
    TForm1& window = f.Window();
    auto* bar = f.Find<QProgressBar>("ProgressBar1");
    auto* select = f.Find<QPushButton>("BtnSelect");
    auto* quit = f.Find<QPushButton>("BtnQuit");
    QVERIFY(f.HashByDrop(small));

    QVERIFY(DropFiles(window, {huge}));
    QVERIFY(f.BecomesBusy());
    QCOMPARE(quit->text(), QStringLiteral("停止"));
    QVERIFY(!window.acceptDrops());
    QCOMPARE(bar->maximum(), static_cast<int>(HugeSparseFileSize / ChunkSize));
    QCOMPARE(f.Values(), EmptyValues(9));
    QCOMPARE(f.FileLabelText(), QStringLiteral("正在计算：") + huge);
    QVERIFY(QTest::qWaitFor([bar] { return bar->value() >= 2; }));

    const TMyThread* job = CurrentJob;
    MessageBoxWatch box;
    DropFiles(window, {small});
    DropFiles(window, {small, huge});
    OnModal<QFileDialog> dialog([](QFileDialog* d) { d->reject(); });
    window.BtnSelectClick();
    QCoreApplication::processEvents();
    QVERIFY(!box.Seen());
    QVERIFY(!dialog.Acted());
    QCOMPARE(CurrentJob, job);
    QCOMPARE(FileNameOf(window), huge);

    QTest::mouseClick(quit, Qt::LeftButton);
    QVERIFY(f.JobEnds());
    QVERIFY(window.isVisible());
    QVERIFY(KeepRunning);
    QCOMPARE(bar->value(), 0);
    QVERIFY(select->isEnabled());
    QCOMPARE(quit->text(), QStringLiteral("退出"));
    QVERIFY(window.acceptDrops());
    QVERIFY(!window.HashResults.HashDone);
    QCOMPARE(f.Values(), EmptyValues(9));
    QCOMPARE(f.FileLabelText(), QStringLiteral("已停止：") + huge);

    QVERIFY(f.HashByDrop(small));
    QCOMPARE(f.Values(), ExpectedValues(content));
  }

  void stopThenClose_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("quit button") << false;
    QTest::newRow("Esc") << true;
  }
  void stopThenClose() {
    QFETCH(bool, byEscape);
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    Form1Fixture f;
    QVERIFY(f.Activate());
    const auto press = [&] {
      if (byEscape) {
        QTest::keyClick(f.Find<QTableWidget>("ListView1"), Qt::Key_Escape);
      } else {
        QTest::mouseClick(f.Find<QPushButton>("BtnQuit"), Qt::LeftButton);
      }
    };
    QVERIFY(DropFiles(f.Window(), {huge}));
    QVERIFY(f.BecomesBusy());
    press();
    QVERIFY(f.JobEnds());
    QVERIFY(f.Window().isVisible());
    QCOMPARE(f.FileLabelText(), QStringLiteral("已停止：") + huge);
    press();
    QVERIFY(!f.Window().isVisible());
  }

  void closeRequestDuringJob() {
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    Form1Fixture f;
    QVERIFY(DropFiles(f.Window(), {huge}));
    QVERIFY(f.BecomesBusy());
    QVERIFY(!f.Window().close());
    QVERIFY(f.Window().isVisible());
    QVERIFY(f.JobEnds());
    QCOMPARE(f.Values(), EmptyValues(9));
    QVERIFY(f.Window().close());
  }

  // Enter presses the focused button, and BtnSelect from anywhere else.
  void enterKey_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("opensDialog");
    QTest::newRow("list") << QStringLiteral("ListView1") << true;
    QTest::newRow("check box") << QStringLiteral("CheckBox1") << true;
    QTest::newRow("select button") << QStringLiteral("BtnSelect") << true;
    QTest::newRow("quit button") << QStringLiteral("BtnQuit") << false;
  }
  void enterKey() {
    QFETCH(QString, focus);
    QFETCH(bool, opensDialog);
    Form1Fixture f;
    QVERIFY(f.Activate());
    auto* target = f.Find<QWidget>(qPrintable(focus));
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    OnModal<QFileDialog> dialog([](QFileDialog* d) { d->reject(); });
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(dialog.Acted(), opensDialog);
    QCOMPARE(f.Window().isVisible(), opensDialog);
  }

  // The window moves into the top layer and out again in place: it stays
  // shown and keeps taking drops.
  void stayOnTop() {
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("on top");
    const QString path = WriteFile(dir, QStringLiteral("top.txt"), content);
    Form1Fixture f;
    TForm1& window = f.Window();
    const WId nativeWindow = window.winId();
    auto* box = f.Find<QCheckBox>("CheckBox1");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());
    box->click();
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.winId(), nativeWindow);
    QVERIFY(window.isVisible());
    QVERIFY(window.acceptDrops());
    QVERIFY(f.HashByDrop(path));
    QCOMPARE(f.Values(), ExpectedValues(content));
  }

  // The contrast ratio as the accessibility guidelines give it: 21 for
  // black on white, 4.5 the least for small text.
  void contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself")
        << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << 1.0;
    QTest::newRow("the lightest grey readable on white")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("a shade too light") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
  }
  void contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QCOMPARE(std::round(ContrastRatio(a, b) * 100) / 100, ratio);
  }

  void readableColourChoice() {
    const QColor dark(50, 50, 50);
    QCOMPARE(ReadableColour(Qt::white, {Qt::blue, Qt::black}), QColor(Qt::blue));
    QCOMPARE(ReadableColour(dark, {Qt::blue, QColor(48, 140, 198), QColor(240, 240, 240)}),
             QColor(240, 240, 240));
    // None readable: the closest.
    QCOMPARE(ReadableColour(dark, {Qt::black, QColor(90, 90, 90), QColor(60, 60, 60)}),
             QColor(90, 90, 90));
  }

  // Every label's text stands out from the window's background enough to be
  // read, with the desktop's palette light or dark, or turned dark or light
  // while the window is open. Label2 and Label4 keep their black and blue
  // where those can be read.
  void readableInAnyPalette_data() {
    QTest::addColumn<bool>("darkFirst");
    QTest::addColumn<bool>("darkLater");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << true;
    QTest::newRow("light, turned dark") << false << true;
    QTest::newRow("dark, turned light") << true << false;
  }
  void readableInAnyPalette() {
    QFETCH(bool, darkFirst);
    QFETCH(bool, darkLater);
    QPalette light = QApplication::palette();
    light.setResolveMask(~QPalette::ResolveMask{0});  // every colour its own, none inherited
    const AppPalette desktop(darkFirst ? DarkFusionPalette() : light);
    Form1Fixture f;
    // What the window gets when the desktop's palette changes under it (Qt
    // passes such a change on only from inside its event loop).
    if (darkLater != darkFirst) f.Window().setPalette(darkLater ? DarkFusionPalette() : light);
    const QImage painted = f.Window().grab().toImage();
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                             "LinkLabel1", "LinkLabel2"}) {
      const QRect area = f.Find<QLabel>(name)->geometry();
      const QRgb background = BackgroundOf(painted, area);
      const double contrast = ContrastRatio(InkOf(painted, area, background), background);
      QVERIFY2(contrast >= ReadableContrast,
               qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast)));
    }
    if (!darkLater) {
      for (const auto& [name, colour] :
           {std::pair{"Label2", QColor(Qt::black)}, std::pair{"Label4", QColor(Qt::blue)}}) {
        const QRect area = f.Find<QLabel>(name)->geometry();
        QCOMPARE(QColor(InkOf(painted, area, BackgroundOf(painted, area))), colour);
      }
    }
  }

  // Each link opens its target, by a click (the label's link signal) or by
  // Enter once Tab has reached it.
  void links() {
    UrlCatcher web(QUrl(QStringLiteral(VERITOND_WEB_SITE)).scheme());
    UrlCatcher mail(QStringLiteral("mailto"));
    const QUrl webSite(QStringLiteral(VERITOND_WEB_SITE));
    const QUrl bugReport(QStringLiteral("mailto:" VERITOND_BUG_REPORT_ADDRESS));
    Form1Fixture f;
    QVERIFY(f.Find<QLabel>("LinkLabel1")->text().contains(QStringLiteral(VERITOND_WEB_SITE)));
    QVERIFY(
        f.Find<QLabel>("LinkLabel2")->text().contains(QStringLiteral(VERITOND_BUG_REPORT_ADDRESS)));
    for (const char* name : {"LinkLabel1", "LinkLabel2"}) {
      auto* label = f.Find<QLabel>(name);
      emit label->linkActivated(label->text().section(u'"', 1, 1));
    }
    QCOMPARE(web.opened, QList<QUrl>{webSite});
    QCOMPARE(mail.opened, QList<QUrl>{bugReport});

    QVERIFY(f.Activate());
    f.Find<QTableWidget>("ListView1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(web.opened, (QList<QUrl>{webSite, webSite}));
  }
};

REGISTER_APP_SUITE(MainWindowTest);

#include "main_window_test.moc"
