#pragma once

// What the window suites share: a shown main window with its controls by
// name, files to hash, drops, and hands for the modal windows it opens.

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/option_dialog.h"
#include "support/oracle.h"

class QTableWidget;

// A shown main window. On destruction any job still running is stopped and
// waited for, so none outlives the test.
class Form1Fixture {
 public:
  Form1Fixture();
  ~Form1Fixture();
  Form1Fixture(const Form1Fixture&) = delete;
  Form1Fixture& operator=(const Form1Fixture&) = delete;

  TForm1& Window() { return *window_; }

  // One of the window's own controls (not the options dialog's).
  template <typename Control>
  Control* Find(const char* name) const {
    return window_->findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }
  QTableWidget* List() const;
  TForm2* Options() const { return window_->findChild<TForm2*>(QStringLiteral("Form2")); }

  // Column texts of the result list, top to bottom.
  QStringList Captions() const;
  QStringList Values() const;
  QString FileLabelText() const;
  // The file label's tip as it reads on screen.
  QString FileTip() const;

  // Makes the window the active one, so that shortcuts and Tab reach it.
  bool Activate();
  // Waits until the running job has carried out its last step.
  bool JobEnds() const;
  // Waits until a job has made the window busy.
  bool BecomesBusy() const;
  // Drops path on the window and waits for its job to end.
  bool HashByDrop(const QString& path);

 private:
  std::unique_ptr<TForm1> window_;
};

class VerdictBanner;

// A window and a folder with a sample file in it, of which the oracle's
// values are known. Checksum files written beside the sample before Hash
// are those its job looks at.
class SampleWindow : public Form1Fixture {
 public:
  explicit SampleWindow(const QString& name = QStringLiteral("sample.bin"));

  // Hashes the sample, and waits for its job to end and its verdict to show.
  bool Hash() { return HashByDrop(path_); }

  const oracle::Bytes& Content() const { return content_; }
  // The oracle's values, one per row, in capitals.
  const QStringList& RowValues() const { return values_; }
  const QTemporaryDir& Dir() const { return dir_; }
  const QString& Path() const { return path_; }
  // The verdicts of the checksum files and of the clipboard.
  const VerdictBanner* ListBanner() const;
  const VerdictBanner* PasteBanner() const;

 private:
  QTemporaryDir dir_;
  oracle::Bytes content_;
  QStringList values_;
  QString path_;
};

// A banner's whole text as it shows now, or nothing while it is hidden.
QString Shown(const VerdictBanner* banner);

// Sends a drag entering the window and then the drop of urls; returns whether
// the window took the drag and the drop, as the drag's source learns it.
bool DropUrls(QWidget& window, const QList<QUrl>& urls);
bool DropFiles(QWidget& window, const QStringList& paths);

// What a tip shows: its text, or what that renders to where Qt takes it for
// markup, lines parted by '\n'.
QString ShownText(const QString& tip);
// Whether a file label's line is state, then path, shortened where the
// label needs it: cut in places, what shows of it in its order.
bool NamesFile(const QString& line, const QString& state, const QString& path);

// Sets the application's palette for as long as it lives.
class AppPalette {
 public:
  explicit AppPalette(const QPalette& palette);
  ~AppPalette();
  AppPalette(const AppPalette&) = delete;
  AppPalette& operator=(const AppPalette&) = delete;

 private:
  QPalette saved_;
};
// Qt's Fusion palette for a dark desktop, as Qt builds it where the desktop
// asks for dark colours (Qt 6.5 on).
QPalette DarkFusionPalette();

// The colour that covers most of an area as painted: its background, since
// text takes only a small part of it.
QRgb BackgroundOf(const QImage& painted, QRect area);
// The pixel of the area that stands out most from background: the ink of
// its text.
QRgb InkOf(const QImage& painted, QRect area, QRgb background);

// Test files in a folder of their own.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const oracle::Bytes& content);
// A file of 16 GiB that takes no room: a job on it runs long enough to be
// watched and stopped.
QString WriteHugeSparseFile(const QTemporaryDir& dir);
inline constexpr qint64 HugeSparseFileSize = qint64{16} << 30;

oracle::Bytes SampleContent(std::size_t length);

// The oracle's values for content, one per row in list order, in capitals.
QStringList ExpectedValues(const oracle::Bytes& content);
// Whether the column is wide enough for each of its cells.
bool ColumnFitsCells(const QTableWidget* list, int column);

// The nine captions, CRC32 to WHIRLPOOL.
QStringList AllCaptions();
QStringList EmptyValues(qsizetype rows);

// A menu item of the window, chosen by its name ("N1"), as the menu does it.
void Choose(Form1Fixture& f, const char* action);
QString Clipboard();
// Name, " : ", value and CR LF per row, rows end to end.
QString CopyText(const QStringList& captions, const QStringList& values);

// Acts on the next modal window of type W as soon as it shows, from inside
// the event loop of whatever opened it.
template <typename W>
class OnModal {
 public:
  explicit OnModal(std::function<void(W*)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  bool Acted() const { return acted_; }

 private:
  void Poll() {
    auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
    if (modal == nullptr || !modal->isVisible()) return;
    timer_.stop();
    acted_ = true;
    act_(modal);
  }

  std::function<void(W*)> act_;
  QTimer timer_;
  bool acted_ = false;
};

// Notes what the next message box says and closes it with OK.
class MessageBoxWatch {
 public:
  MessageBoxWatch();
  bool Seen() const { return watch_.Acted(); }

  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  const QWidget* owner = nullptr;

 private:
  OnModal<QMessageBox> watch_;
};
