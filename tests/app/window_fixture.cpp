#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <random>

#include "app/application.h"
#include "job/hash_job.h"
#include "support/engines.h"

namespace {

constexpr int JobTimeoutMs = 120000;

QStringList Column(const QTableWidget* list, int column) {
  QStringList texts;
  for (int row = 0; row < list->rowCount(); ++row) texts.append(list->item(row, column)->text());
  return texts;
}

}  // namespace

Form1Fixture::Form1Fixture() : window_(std::make_unique<TForm1>()) {
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) qWarning("main window not exposed");
}

Form1Fixture::~Form1Fixture() { EndRunningJob(); }

QTableWidget* Form1Fixture::List() const { return Find<QTableWidget>("ListView1"); }

QStringList Form1Fixture::Captions() const { return Column(List(), 0); }

QStringList Form1Fixture::Values() const { return Column(List(), 1); }

QString Form1Fixture::FileLabelText() const { return Find<QLabel>("FileLabel")->text(); }

bool Form1Fixture::Activate() {
  window_->activateWindow();
  return QTest::qWaitForWindowActive(window_.get());
}

bool Form1Fixture::JobEnds() const {
  return QTest::qWaitFor([] { return CurrentJob == nullptr; }, JobTimeoutMs);
}

bool Form1Fixture::BecomesBusy() const {
  const auto* select = Find<QPushButton>("BtnSelect");
  return QTest::qWaitFor([select] { return !select->isEnabled(); }, JobTimeoutMs);
}

bool Form1Fixture::HashByDrop(const QString& path) {
  return DropFiles(*window_, {path}) && CurrentJob != nullptr && JobEnds();
}

bool DropUrls(QWidget& window, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(20, 20);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  return enter.isAccepted();
}

bool DropFiles(QWidget& window, const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  return DropUrls(window, urls);
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const oracle::Bytes& content) {
  const QString path = dir.filePath(name);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(content.data()),
                 static_cast<qint64>(content.size())) != static_cast<qint64>(content.size())) {
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

QString WriteHugeSparseFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("huge.bin"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !file.resize(HugeSparseFileSize)) {
    qFatal("cannot make %s", qPrintable(path));
  }
  return path;
}

oracle::Bytes SampleContent(std::size_t length) {
  std::mt19937_64 rng(length);
  return oracle::RandomBytes(rng, length);
}

QStringList ExpectedValues(const oracle::Bytes& content) {
  QStringList values;
  for (const engines::Engine& engine : engines::All()) {
    values.append(
        QString::fromStdString(oracle::Hex(engines::Reference(engine, content))).toUpper());
  }
  return values;
}

bool ColumnFitsCells(const QTableWidget* list, int column) {
  for (int row = 0; row < list->rowCount(); ++row) {
    if (list->sizeHintForIndex(list->model()->index(row, column)).width() >
        list->columnWidth(column))
      return false;
  }
  return true;
}

QStringList AllCaptions() {
  return {QStringLiteral("CRC32"),   QStringLiteral("MD5"),        QStringLiteral("SHA-1"),
          QStringLiteral("SHA-224"), QStringLiteral("SHA-256"),    QStringLiteral("SHA-384"),
          QStringLiteral("SHA-512"), QStringLiteral("RIPEMD-160"), QStringLiteral("WHIRLPOOL")};
}

QStringList EmptyValues(qsizetype rows) { return QStringList(rows, QString()); }

void Choose(Form1Fixture& f, const char* action) {
  f.Window().findChild<QAction*>(QLatin1String(action))->trigger();
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

QString CopyText(const QStringList& captions, const QStringList& values) {
  QString text;
  for (qsizetype row = 0; row < captions.size(); ++row) {
    text += captions[row] + QStringLiteral(" : ") + values[row] + QStringLiteral("\r\n");
  }
  return text;
}

MessageBoxWatch::MessageBoxWatch()
    : watch_([this](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->done(QMessageBox::Ok);
      }) {}
