// Checking a download against the checksum files published beside it, and
// against one chosen from the list's menu: the rows marked and what the file
// label says, for the layouts downloads come with.

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

#include "app/checksum_verdict.h"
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

// A window and a folder with the sample download in it.
class DownloadFolder : public Form1Fixture {
 public:
  DownloadFolder()
      : content_(SampleContent(1000)),
        values_(ExpectedValues(content_)),
        path_(WriteFile(dir_, Iso, content_)),
        lookup_(Window().findChild<QFutureWatcherBase*>(QStringLiteral("ChecksumLookup"))) {}

  // Hashes the download and waits for the checksum files to be looked at.
  bool Hash() {
    QSignalSpy looked(lookup_, &QFutureWatcherBase::finished);
    return HashByDrop(path_) && looked.wait(30000);
  }
  // Chooses checksumFile from the menu and waits for it to be read.
  bool Choose(const QString& checksumFile) {
    QSignalSpy looked(lookup_, &QFutureWatcherBase::finished);
    OnModal<QFileDialog> choose([&](QFileDialog* dialog) {
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      field->setText(checksumFile);
      QTest::keyClick(field, Qt::Key_Return);
    });
    ::Choose(*this, "N5");
    return choose.Acted() && looked.wait(30000);
  }

  const QTemporaryDir& Dir() const { return dir_; }
  const QStringList& RowValues() const { return values_; }
  const QString& Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  oracle::Bytes content_;
  QStringList values_;
  QString path_;
  QFutureWatcherBase* lookup_;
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
};

std::unique_ptr<QObject> NewChecksumCheckTest() { return std::make_unique<ChecksumCheckTest>(); }

#include "checksum_check_test.moc"
