#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <random>

#include "app/application.h"
#include "app/readable_colour.h"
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

QString Form1Fixture::FileTip() const { return ShownText(Find<QLabel>("FileLabel")->toolTip()); }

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
  return enter.isAccepted() && drop.isAccepted();
}

bool DropFiles(QWidget& window, const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  return DropUrls(window, urls);
}

QString ShownText(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText().replace(QChar::LineSeparator, u'\n');
}

bool NamesFile(const QString& line, const QString& state, const QString& path) {
  if (!line.startsWith(state)) return false;
  const QString shown = line.mid(state.size());
  if (shown == path) return true;
  const qsizetype cut = shown.indexOf(u'…');
  return cut > 0 && path.startsWith(shown.left(cut)) && path.endsWith(shown.mid(cut + 1));
}

AppPalette::AppPalette(const QPalette& palette) : saved_(QApplication::palette()) {
  QApplication::setPalette(palette);
}

AppPalette::~AppPalette() { QApplication::setPalette(saved_); }

QPalette DarkFusionPalette() {
  const QColor text(240, 240, 240);
  const QColor background(50, 50, 50);
  const QColor dark = background.darker(150);
  QPalette palette(text, background, background.lighter(150), dark, background.darker(130), text,
                   background.darker(140));
  palette.setColor(QPalette::Midlight, background.darker(130).lighter(110));
  palette.setColor(QPalette::Shadow, dark.darker(135));
  palette.setColor(QPalette::HighlightedText, text);
  palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
  palette.setColor(QPalette::Link, QColor(48, 140, 198));
  const QColor disabledText(130, 130, 130);
  for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabledText);
  return palette;
}

QRgb BackgroundOf(const QImage& painted, QRect area) {
  QHash<QRgb, int> counts;
  for (int y = area.top() + 1; y < area.bottom(); ++y) {
    for (int x = area.left() + 1; x < area.right(); ++x) ++counts[painted.pixel(x, y)];
  }
  return std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

QRgb InkOf(const QImage& painted, QRect area, QRgb background) {
  QRgb ink = background;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ContrastRatio(painted.pixel(x, y), background) > ContrastRatio(ink, background))
        ink = painted.pixel(x, y);
    }
  }
  return ink;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const oracle::Bytes& content) {
  QString path = dir.filePath(name);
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
  QString path = dir.filePath(QStringLiteral("huge.bin"));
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
  for (const AlgorithmInfo& info : Algorithms) {
    if (!info.InWindow) continue;
    values.append(
        QString::fromStdString(oracle::Hex(engines::Reference(info.Id, content))).toUpper());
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
        owner = box->parentWidget();
        box->done(QMessageBox::Ok);
      }) {}
