// Checking a download against the checksum files published beside it, and
// against one chosen from the list's menu: the rows marked and what the file
// label says, for the layouts downloads come with.

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

#include "app/checksum_lookup.h"
#include "app/match_mark.h"
#include "app/readable_colour.h"
#include "suites.h"
#include "window_fixture.h"

namespace {

const QString Iso = QStringLiteral("disc.iso");

const QString Signature = QStringLiteral(
    "-----BEGIN PGP SIGNATURE-----\n\n"
    "iQIzBAEBCAAdFiEEtMBmODr1gKqcQT4vyp6kJn2ECPIFAmYyABcACgkQyp6kJn2E\n"
    "=Qk3x\n-----END PGP SIGNATURE-----\n");

// A checksum file to write: its name, and its text with "{NAME}" for the
// file's name and "{SHA-256}" and the like for the oracle's values in small
// letters; "<folder>" and "<fifo>" make one that cannot be read.
using Files = QList<QPair<QString, QString>>;

QString Filled(QString text, const QStringList& values) {
  text.replace(QStringLiteral("{NAME}"), Iso);
  const QStringList captions = AllCaptions();
  for (qsizetype row = 0; row < captions.size(); ++row)
    text.replace(u'{' + captions[row] + u'}', values[row].toLower());
  return text;
}

void Make(const QTemporaryDir& dir, const Files& files, const QStringList& values) {
  for (const auto& [name, text] : files) {
    const QString path = dir.filePath(name);
    if (text == QStringLiteral("<folder>")) {
      QDir().mkpath(path);
    } else if (text == QStringLiteral("<fifo>")) {
      if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) qFatal("no FIFO");
    } else {
      WriteFile(dir, name, oracle::FromText(Filled(text, values).toStdString()));
    }
  }
}

QList<int> RowsMarked(const QTableWidget* list, RowMark mark) {
  QList<int> rows;
  for (int row = 0; row < list->rowCount(); ++row) {
    if (list->item(row, 0)->data(MatchMarkRole).toInt() == static_cast<int>(mark) &&
        !list->item(row, 0)->icon().isNull())
      rows.append(row);
  }
  return rows;
}

// Hears the end of a lookup on the window's thread, after the window: both
// are queued calls, carried out in the order they were connected.
class LookupWatch {
 public:
  explicit LookupWatch(ChecksumLookup* lookup) {
    QObject::connect(
        lookup, &ChecksumLookup::Done, &context_, [this] { ended_ = true; }, Qt::QueuedConnection);
  }
  bool Ended() {
    return QTest::qWaitFor([this] { return ended_; }, 30000);
  }

 private:
  QObject context_;
  bool ended_ = false;
};

// A window and a folder with the sample download in it.
class DownloadFolder : public Form1Fixture {
 public:
  DownloadFolder()
      : content_(SampleContent(1000)),
        values_(ExpectedValues(content_)),
        path_(WriteFile(dir_, Iso, content_)),
        lookup_(Window().findChild<ChecksumLookup*>(QStringLiteral("ChecksumLookup"))) {}

  // Hashes the download and waits for the checksum files to be looked at.
  bool Hash() {
    LookupWatch looked(lookup_);
    return HashByDrop(path_) && looked.Ended();
  }
  // Chooses checksumFile from the menu and waits for it to be read.
  bool Choose(const QString& checksumFile) {
    LookupWatch looked(lookup_);
    OnModal<QFileDialog> choose([&](QFileDialog* dialog) {
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      field->setText(checksumFile);
      QTest::keyClick(field, Qt::Key_Return);
    });
    ::Choose(*this, "N5");
    return choose.Acted() && looked.Ended();
  }

  const QTemporaryDir& Dir() const { return dir_; }
  const QStringList& RowValues() const { return values_; }
  const QString& Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  oracle::Bytes content_;
  QStringList values_;
  QString path_;
  ChecksumLookup* lookup_;
};

const QString Plain = QStringLiteral("文件：");
QString Said(const QString& outcome) { return outcome + QStringLiteral(" — "); }

}  // namespace

class ChecksumCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // Each layout as downloads publish it, found beside the file with no
  // other step.
  void layoutsBesideTheFile_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<int>>("matched");
    QTest::addColumn<QList<int>>("mismatched");
    QTest::addColumn<QString>("state");  // what the label says before the path
    const QString sha256Matches = Said(QStringLiteral("SHA-256 与 SHA256SUMS 一致"));
    const QString other64(64, u'a');
    QTest::newRow("Debian's SHA256SUMS")
        << Files{{"SHA256SUMS", other64 + "  debian-edu.iso\n{SHA-256}  {NAME}\n"}} << QList<int>{4}
        << QList<int>{} << sha256Matches;
    QTest::newRow("Ubuntu's SHA256SUMS, binary marks")
        << Files{{"SHA256SUMS", "{SHA-256} *{NAME}\n" + other64 + " *other.iso\n"}} << QList<int>{4}
        << QList<int>{} << sha256Matches;
    QTest::newRow("Fedora's clear-signed CHECKSUM")
        << Files{{"Fedora-40-CHECKSUM",
                  "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n# {NAME}: 1000 bytes\n"
                  "SHA256 ({NAME}) = {SHA-256}\n" +
                      Signature}}
        << QList<int>{4} << QList<int>{}
        << Said(QStringLiteral("SHA-256 与 Fedora-40-CHECKSUM 一致"));
    QTest::newRow("a clear-signed SHA512SUMS")
        << Files{{"SHA512SUMS",
                  "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA512\n\n{SHA-512}  ./{NAME}\n" +
                      Signature}}
        << QList<int>{6} << QList<int>{} << Said(QStringLiteral("SHA-512 与 SHA512SUMS 一致"));
    QTest::newRow("a bare-value .sha256 sidecar")
        << Files{{"disc.iso.sha256", "{SHA-256}\n"}} << QList<int>{4} << QList<int>{}
        << Said(QStringLiteral("SHA-256 与 disc.iso.sha256 一致"));
    QTest::newRow("an SFV") << Files{{"files.sfv", "; by a tool\n{NAME} {CRC32}\nx.bin 00000000\n"}}
                            << QList<int>{0} << QList<int>{}
                            << Said(QStringLiteral("CRC32 与 files.sfv 一致"));
    QTest::newRow("a CR LF .md5") << Files{{"disc.iso.md5", "{MD5} *{NAME}\r\n"}} << QList<int>{1}
                                  << QList<int>{}
                                  << Said(QStringLiteral("MD5 与 disc.iso.md5 一致"));
    QTest::newRow("Gentoo's .DIGESTS, BLAKE2B passed over")
        << Files{{"disc.iso.DIGESTS", "# BLAKE2B HASH\n" + QString(128, u'b') +
                                          "  {NAME}\n# SHA512 HASH\n{SHA-512}  {NAME}\n"}}
        << QList<int>{6} << QList<int>{}
        << Said(QStringLiteral("SHA-512 与 disc.iso.DIGESTS 一致"));
    QTest::newRow("a SHA3-256 sidecar, which the window computes no row of, says nothing")
        << Files{{"disc.iso.sha3-256", other64 + "  {NAME}\n"}} << QList<int>{} << QList<int>{}
        << Plain;
    QTest::newRow("a list naming another file only")
        << Files{{"SHA256SUMS", "{SHA-256}  other.iso\n"}} << QList<int>{} << QList<int>{} << Plain;
    QTest::newRow("a wrong value")
        << Files{{"SHA256SUMS", other64 + "  {NAME}\n"}} << QList<int>{} << QList<int>{4}
        << Said(QStringLiteral("SHA-256 与 SHA256SUMS 不一致！"));
    QTest::newRow("a wrong value beside a right one")
        << Files{{"SHA256SUMS", "{SHA-256}  {NAME}\n"},
                 {"MD5SUMS", QString(32, u'0') + "  {NAME}\n"}}
        << QList<int>{4} << QList<int>{1} << Said(QStringLiteral("MD5 与 MD5SUMS 不一致！"));
    QTest::newRow("a line about the file that cannot be read")
        << Files{{"SHA256SUMS", QString(63, u'a') + "  {NAME}\n"}} << QList<int>{} << QList<int>{}
        << Said(QStringLiteral("SHA256SUMS 中该文件的校验值无法读取"));
    QTest::newRow("a sidecar that is a folder")
        << Files{{"disc.iso.sha256", "<folder>"}} << QList<int>{} << QList<int>{}
        << Said(QStringLiteral("无法读取校验文件 disc.iso.sha256"));
    QTest::newRow("a sidecar that is a FIFO")
        << Files{{"disc.iso.md5", "<fifo>"}} << QList<int>{} << QList<int>{}
        << Said(QStringLiteral("无法读取校验文件 disc.iso.md5"));
    QTest::newRow("a list that is a FIFO says nothing")
        << Files{{"SHA256SUMS", "<fifo>"}} << QList<int>{} << QList<int>{} << Plain;
  }
  void layoutsBesideTheFile() {
    QFETCH(Files, files);
    QFETCH(QList<int>, matched);
    QFETCH(QList<int>, mismatched);
    QFETCH(QString, state);
    DownloadFolder f;
    Make(f.Dir(), files, f.RowValues());
    QVERIFY(f.Hash());
    QVERIFY2(NamesFile(f.FileLabelText(), state, f.Path()), qPrintable(f.FileLabelText()));
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), matched);
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), mismatched);
    // The marks leave the values, and their copies, as they were.
    QCOMPARE(f.Values(), f.RowValues());
    const bool alarm = !mismatched.isEmpty();
    QCOMPARE(f.Find<QLabel>("FileLabel")->font().bold(), alarm);
    // The tip names the checksum file in full.
    if (state != Plain)
      QVERIFY(f.FileTip().contains(QStringLiteral("校验文件：") + f.Dir().path()));
  }

  // The item below the clipboard comparison; it can be chosen only while the
  // list shows values.
  void menuItem() {
    DownloadFolder f;
    auto* item = f.Window().findChild<QAction*>(QStringLiteral("N5"));
    QCOMPARE(item->text(), QStringLiteral("与校验文件比较..."));
    QVERIFY(!item->isEnabled());
    QVERIFY(f.Hash());
    QVERIFY(item->isEnabled());
  }

  // A checksum file chosen from the menu, wherever it was saved, names the
  // file by its name, and a value alone in it stands for the file.
  void chosenChecksumFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("matched");
    QTest::addColumn<QList<int>>("mismatched");
    QTest::addColumn<QString>("state");
    QTest::newRow("a list saved elsewhere")
        << QStringLiteral("sums/list.txt") << QStringLiteral("{SHA-1}  downloads/{NAME}\n")
        << QList<int>{2} << QList<int>{} << Said(QStringLiteral("SHA-1 与 list.txt 一致"));
    QTest::newRow("a value alone")
        << QStringLiteral("sums/expected.txt") << QStringLiteral("{SHA-384}\r\n") << QList<int>{5}
        << QList<int>{} << Said(QStringLiteral("SHA-384 与 expected.txt 一致"));
    QTest::newRow("a wrong value")
        << QStringLiteral("sums/SHA224SUMS") << QString(56, u'0') + QStringLiteral("  {NAME}\n")
        << QList<int>{} << QList<int>{3} << Said(QStringLiteral("SHA-224 与 SHA224SUMS 不一致！"));
    QTest::newRow("a list without the file")
        << QStringLiteral("sums/list.txt") << QStringLiteral("{MD5}  other.iso\n") << QList<int>{}
        << QList<int>{} << Said(QStringLiteral("list.txt 中没有该文件的校验值"));
  }
  void chosenChecksumFile() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QList<int>, matched);
    QFETCH(QList<int>, mismatched);
    QFETCH(QString, state);
    DownloadFolder f;
    QVERIFY(f.Hash());
    Make(f.Dir(), {{name, text}}, f.RowValues());
    QVERIFY(f.Choose(f.Dir().filePath(name)));
    QVERIFY2(NamesFile(f.FileLabelText(), state, f.Path()), qPrintable(f.FileLabelText()));
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), matched);
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), mismatched);
  }

  // A row the options hide still takes part: the label names it.
  void hiddenRow() {
    DownloadFolder f;
    Make(f.Dir(), {{"SHA256SUMS", "{SHA-256}  {NAME}\n"}}, f.RowValues());
    f.Window().HashResults.ShowFlags[4] = false;
    QVERIFY(f.Hash());
    QVERIFY(NamesFile(f.FileLabelText(),
                      Said(QStringLiteral("SHA-256（该行已隐藏） 与 SHA256SUMS 一致")), f.Path()));
    QVERIFY(RowsMarked(f.List(), RowMark::Match).isEmpty());
    f.Window().HashResults.ShowFlags[4] = true;
    f.Window().Update();
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), QList<int>{4});
  }

  // A mirror's folder, its other files' sidecars by the ten thousand: the
  // file's own is still found.
  void largeFolder() {
    DownloadFolder f;
    for (int i = 0; i < 20000; ++i) {
      const QString name = QStringLiteral("f%1.iso").arg(i);
      WriteFile(f.Dir(), name, {});
      WriteFile(f.Dir(), name + QStringLiteral(".sha256"), oracle::FromText("0  x\n"));
    }
    Make(f.Dir(), {{"disc.iso.sha256", "{SHA-256}  {NAME}\n"}}, f.RowValues());
    QVERIFY(f.Hash());
    QVERIFY(NamesFile(f.FileLabelText(), Said(QStringLiteral("SHA-256 与 disc.iso.sha256 一致")),
                      f.Path()));
  }

  // A published name too long for the label is shortened in its middle, so
  // that the verdict stays in sight.
  void longChecksumFileName() {
    DownloadFolder f;
    const QString name = QStringLiteral("Fedora-Workstation-Live-x86_64-40-1.14-CHECKSUM");
    Make(f.Dir(), {{name, QString(64, u'0') + "  {NAME}\n"}}, f.RowValues());
    QVERIFY(f.Hash());
    const auto* label = f.Find<QLabel>("FileLabel");
    QVERIFY(label->text().startsWith(QStringLiteral("SHA-256 与 Fedora-")));
    QVERIFY(label->text().contains(QStringLiteral("-CHECKSUM 不一致！ — ")));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
  }

  // The marks and the label's alarm last until the next comparison or job.
  void nextComparisonOrJobTakesTheVerdictAway() {
    DownloadFolder f;
    Make(f.Dir(), {{"SHA256SUMS", QString(64, u'0') + "  {NAME}\n"}}, f.RowValues());
    QVERIFY(f.Hash());
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), QList<int>{4});
    QGuiApplication::clipboard()->setText(f.RowValues()[1]);
    ::Choose(f, "N4");
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), QList<int>{1});
    QVERIFY(RowsMarked(f.List(), RowMark::Mismatch).isEmpty());
    QVERIFY(!f.Find<QLabel>("FileLabel")->font().bold());

    QVERIFY(f.Hash());
    QVERIFY(f.Find<QLabel>("FileLabel")->font().bold());
    const QString next = WriteFile(f.Dir(), QStringLiteral("sub/next.bin"), oracle::FromText("n"));
    QVERIFY(f.HashByDrop(next));
    QVERIFY(RowsMarked(f.List(), RowMark::Mismatch).isEmpty());
    QCOMPARE(f.FileLabelText(), Plain + next);
    QVERIFY(!f.Find<QLabel>("FileLabel")->font().bold());
  }

  // A mismatching row looks unlike a matching one and the others, its text
  // readable, selected or not; the label's alarm is readable too.
  void mismatchColours() {
    DownloadFolder f;
    Make(f.Dir(),
         {{"SHA256SUMS", QString(64, u'0') + "  {NAME}\n"}, {"MD5SUMS", "{MD5}  {NAME}\n"}},
         f.RowValues());
    QVERIFY(f.Hash());
    QTableWidget* list = f.List();
    const auto cell = [list](int row) {
      return list->visualItemRect(list->item(row, 1)).intersected(list->viewport()->rect());
    };
    QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), 4);
    const QImage selected = list->viewport()->grab().toImage();
    list->clearSelection();
    const QImage unselected = list->viewport()->grab().toImage();
    const QRgb plain = BackgroundOf(unselected, cell(2));
    const QRgb match = BackgroundOf(unselected, cell(1));
    for (const QImage& painted : {selected, unselected}) {
      const QRgb mismatch = BackgroundOf(painted, cell(4));
      QVERIFY(mismatch != plain && mismatch != match);
      QVERIFY(ContrastRatio(mismatch, InkOf(painted, cell(4), mismatch)) >= ReadableContrast);
    }
    auto* label = f.Find<QLabel>("FileLabel");
    const QColor ink = label->palette().color(label->foregroundRole());
    QVERIFY(ink != f.Window().palette().color(f.Window().foregroundRole()));
    QVERIFY(ContrastRatio(ink, f.Window().palette().color(f.Window().backgroundRole())) >=
            ReadableContrast);
  }
};

std::unique_ptr<QObject> NewChecksumCheckTest() { return std::make_unique<ChecksumCheckTest>(); }

#include "checksum_check_test.moc"
