// The window while a job runs: its speed in the file label, close requests,
// drops before a stop has landed, the options saved meanwhile, and a stop
// asked for on the last chunk.

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <functional>

#include "app/job_speed.h"
#include "job/hash_job.h"
#include "suites.h"
#include "window_fixture.h"

namespace {

constexpr int JobTimeoutMs = 120000;

// What the window shows once a job has ended and the window is idle again.
void VerifyIdle(Form1Fixture& f) {
  QVERIFY(CurrentJob == nullptr);
  QVERIFY(KeepRunning);
  QVERIFY(f.Window().isVisible());
  QVERIFY(f.Window().acceptDrops());
  QVERIFY(f.Find<QPushButton>("BtnSelect")->isEnabled());
  QCOMPARE(f.Find<QPushButton>("BtnQuit")->text(), QStringLiteral("退出"));
  QCOMPARE(f.Find<QProgressBar>("ProgressBar1")->value(), 0);
}

void VerifyBusy(Form1Fixture& f) {
  QVERIFY(CurrentJob != nullptr);
  QVERIFY(!f.Window().acceptDrops());
  QVERIFY(!f.Find<QPushButton>("BtnSelect")->isEnabled());
  QCOMPARE(f.Find<QPushButton>("BtnQuit")->text(), QStringLiteral("停止"));
}

// Saves the options with SHA-224 and SHA-384 hidden and small letters;
// whileOpen runs first, with the dialog shown.
void SaveFewerRowsInSmallLetters(Form1Fixture& f, const std::function<void()>& whileOpen) {
  OnModal<TForm2> save([&](TForm2* shown) {
    whileOpen();
    auto* rows = shown->findChild<QTableWidget*>(QStringLiteral("ListView1"));
    for (int row : {3, 5}) rows->item(row, 0)->setCheckState(Qt::Unchecked);
    shown->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    shown->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
  });
  Choose(f, "N2");
  if (!save.Acted()) qFatal("the options dialog did not show");
}

QStringList WithoutSha224And384(QStringList texts) {
  texts.removeAt(5);
  texts.removeAt(3);
  return texts;
}

}  // namespace

class BusyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void speedText_data() {
    QTest::addColumn<qint64>("bytesRead");
    QTest::addColumn<qint64>("bytesLeft");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole seconds") << qint64{215'000'000} << qint64{645'000'000} << qint64{1000}
                                   << QStringLiteral("215 MB/s，剩余 3 秒");
    QTest::newRow("a part of a second counts as one")
        << qint64{215'000'000} << qint64{1} << qint64{1000}
        << QStringLiteral("215 MB/s，剩余 1 秒");
    QTest::newRow("nothing left") << qint64{8'388'608} << qint64{0} << qint64{250}
                                  << QStringLiteral("34 MB/s，剩余 0 秒");
    QTest::newRow("minutes, and a tenth below 10 MB/s")
        << qint64{3'000'000} << qint64{112'500'000} << qint64{2000}
        << QStringLiteral("1.5 MB/s，剩余 1 分 15 秒");
    QTest::newRow("hours, below 1 MB/s")
        << qint64{1'000'000} << qint64{1'800'000'000} << qint64{2000}
        << QStringLiteral("500 KB/s，剩余 1 小时 0 分");
  }
  void speedText() {
    QFETCH(qint64, bytesRead);
    QFETCH(qint64, bytesLeft);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, text);
    QCOMPARE(JobSpeed::Text(bytesRead, bytesLeft, elapsedMs), text);
  }

  // The label gains the speed and the time left once a job has run a moment,
  // still naming the file in the one line; a stop takes them away.
  void speedWhileRunning() {
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    Form1Fixture f;
    const auto* label = f.Find<QLabel>("FileLabel");
    QVERIFY(DropFiles(f.Window(), {huge}));
    const QRegularExpression withSpeed(
        QStringLiteral("^正在计算：.+  [0-9.]+ [KM]B/s，剩余 [0-9 分秒小时]+$"));
    QTRY_VERIFY_WITH_TIMEOUT(withSpeed.match(label->text()).hasMatch(), JobTimeoutMs);
    QVERIFY(label->text().contains(huge.right(8)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
    QCOMPARE(f.FileTip(), huge);

    f.Find<QPushButton>("BtnQuit")->click();
    QVERIFY(f.JobEnds());
    QCOMPARE(f.FileLabelText(), QStringLiteral("已停止：") + huge);
  }

  // However a close is asked for, and however often before the job has
  // noticed, the window stays and stays busy until the job's own end, then
  // shows the stop and closes on the next request.
  void closeRequestsDuringJob_data() {
    QTest::addColumn<bool>("fromWindowSystem");
    QTest::newRow("close()") << false;
    QTest::newRow("title bar's close, through the window system") << true;
  }
  void closeRequestsDuringJob() {
    QFETCH(bool, fromWindowSystem);
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    Form1Fixture f;
    TForm1& window = f.Window();
    const auto requestClose = [&] {
      return fromWindowSystem ? window.windowHandle()->close() : window.close();
    };
    QVERIFY(DropFiles(window, {huge}));
    QVERIFY(f.BecomesBusy());

    const TMyThread* job = CurrentJob;
    QVERIFY(!requestClose());
    QVERIFY(!requestClose());
    QVERIFY(!KeepRunning);
    QCOMPARE(CurrentJob, job);
    VerifyBusy(f);

    QVERIFY(f.JobEnds());
    VerifyIdle(f);
    QVERIFY(!window.HashResults.HashDone);
    QCOMPARE(f.Values(), EmptyValues(RowCount));
    QCOMPARE(f.FileLabelText(), QStringLiteral("已停止：") + huge);
    QVERIFY(requestClose());
    QVERIFY(!window.isVisible());
  }

  // Between the stop request and the job's end the window is still busy: a
  // drop neither starts a job nor changes the file, nor asks about two files.
  void dropWhileStopIsPending_data() {
    QTest::addColumn<int>("files");
    QTest::newRow("one file") << 1;
    QTest::newRow("two files") << 2;
  }
  void dropWhileStopIsPending() {
    QFETCH(int, files);
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    const oracle::Bytes content = oracle::FromText("dropped later");
    const QString small = WriteFile(dir, QStringLiteral("small.txt"), content);
    Form1Fixture f;
    QVERIFY(DropFiles(f.Window(), {huge}));
    QVERIFY(f.BecomesBusy());
    const TMyThread* job = CurrentJob;

    MessageBoxWatch box;
    f.Find<QPushButton>("BtnQuit")->click();
    DropFiles(f.Window(), files == 1 ? QStringList{small} : QStringList{small, huge});
    QCOMPARE(CurrentJob, job);
    QVERIFY(f.JobEnds());
    QVERIFY(!box.Seen());
    VerifyIdle(f);
    QCOMPARE(f.FileLabelText(), QStringLiteral("已停止：") + huge);
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(f.Window().HashResults.FileName)), huge);

    QVERIFY(f.HashByDrop(small));
    QCOMPARE(f.Values(), ExpectedValues(content));
  }

  // Options saved while a job runs rebuild the list at once with empty
  // values, and the job's own later steps follow them, whether the dialog
  // closes before the job ends or the job ends while the dialog is open.
  void optionsSavedDuringJob_data() {
    QTest::addColumn<bool>("jobEndsWhileDialogOpen");
    QTest::newRow("saved before the job's next step") << false;
    QTest::newRow("job ends while the dialog is open") << true;
  }
  void optionsSavedDuringJob() {
    QFETCH(bool, jobEndsWhileDialogOpen);
    const QTemporaryDir dir;
    const oracle::Bytes content = SampleContent(2 * ChunkSize + 9);
    const QString path = WriteFile(dir, QStringLiteral("three chunks.bin"), content);
    Form1Fixture f;
    bool openedWhileRunning = false;
    bool runningWhenSaved = false;
    QStringList valuesAfterSave;
    // Opened at the first chunk. Directly, the job waits on that step until
    // the dialog has closed; queued, the dialog opens after the step and the
    // job's further steps run inside the dialog's own loop.
    QObject::connect(
        f.Find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, &f.Window(),
        [&](int value) {
          if (value != 1) return;
          openedWhileRunning = CurrentJob != nullptr;
          SaveFewerRowsInSmallLetters(f, [&] {
            if (jobEndsWhileDialogOpen &&
                !QTest::qWaitFor([] { return CurrentJob == nullptr; }, JobTimeoutMs)) {
              qWarning("the job did not end while the dialog was open");
            }
            runningWhenSaved = CurrentJob != nullptr;
          });
          valuesAfterSave = f.Values();
        },
        jobEndsWhileDialogOpen ? Qt::QueuedConnection : Qt::DirectConnection);
    QVERIFY(DropFiles(f.Window(), {path}));
    QVERIFY(f.JobEnds());

    QStringList values = WithoutSha224And384(ExpectedValues(content));
    for (QString& value : values) value = value.toLower();
    QVERIFY(openedWhileRunning);
    QCOMPARE(runningWhenSaved, !jobEndsWhileDialogOpen);
    QCOMPARE(valuesAfterSave, jobEndsWhileDialogOpen ? values : EmptyValues(values.size()));
    VerifyIdle(f);
    QCOMPARE(f.Captions(), WithoutSha224And384(AllCaptions()));
    QCOMPARE(f.Values(), values);
    QCOMPARE(f.FileLabelText(), QStringLiteral("文件：") + path);
  }

  // A file written to while it is read keeps the values of what was read, and
  // the file label says the file changed meanwhile. The write comes once the
  // first chunk is hashed, when the rest has already been read beside it.
  void fileChangedWhileRead() {
    const QTemporaryDir dir;
    const oracle::Bytes content = SampleContent(ChunkSize + 100);
    const QString path = WriteFile(dir, QStringLiteral("changing.bin"), content);
    Form1Fixture f;
    QObject::connect(f.Find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, &f.Window(),
                     [&](int value) {
                       if (value != 1) return;
                       QFile file(path);
                       QVERIFY(file.open(QIODevice::Append));
                       file.write("x", 1);
                     });
    QVERIFY(DropFiles(f.Window(), {path}));
    QVERIFY(f.JobEnds());
    QCOMPARE(f.Values(), ExpectedValues(content));
    QCOMPARE(f.FileLabelText(), QStringLiteral("读取期间文件被修改：") + path);
  }

  // A stop that lands once the last, short chunk has been read and fed does
  // not keep the job from completing.
  void stopOnLastChunk_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("empty file") << 0;
    QTest::newRow("one short chunk") << static_cast<int>(ChunkSize) - 1;
  }
  void stopOnLastChunk() {
    QFETCH(int, length);
    const QTemporaryDir dir;
    const oracle::Bytes content = SampleContent(static_cast<std::size_t>(length));
    const QString path = WriteFile(dir, QStringLiteral("last.bin"), content);
    Form1Fixture f;
    auto* quit = f.Find<QPushButton>("BtnQuit");
    bool stopLanded = false;
    // The file's one chunk is its last. The click lands within that chunk's
    // own step, while the job waits there before it looks at how much it read.
    QObject::connect(f.Find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, quit,
                     [&](int value) {
                       if (value != 1) return;
                       QTest::mouseClick(quit, Qt::LeftButton);
                       stopLanded = CurrentJob != nullptr && !KeepRunning;
                     });
    QVERIFY(DropFiles(f.Window(), {path}));
    QVERIFY(f.JobEnds());
    QVERIFY(stopLanded);
    VerifyIdle(f);
    QVERIFY(f.Window().HashResults.HashDone);
    QCOMPARE(f.Values(), ExpectedValues(content));
    QCOMPARE(f.FileLabelText(), QStringLiteral("文件：") + path);
  }
};

REGISTER_APP_SUITE(BusyWindowTest);

#include "busy_window_test.moc"
