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
#include "app/verdict_banner.h"
#include "digest/algorithm_names.h"
#include "suites.h"
#include "support/engines.h"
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
class DownloadFolder : public SampleWindow {
 public:
  DownloadFolder()
      : SampleWindow(Iso),
        lookup_(Window().findChild<ChecksumLookup*>(QStringLiteral("ChecksumLookup"))) {}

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

 private:
  ChecksumLookup* lookup_;
};

const QString Plain = QStringLiteral("文件：");

}  // namespace

class ChecksumCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // Each layout as downloads publish it, found beside the file as its job
  // starts: the rows marked, and the verdict in the band where the idle
  // progress bar is, its word first; the file label names the file alone.
  void layoutsBesideTheFile_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<int>>("matched");
    QTest::addColumn<QList<int>>("mismatched");
    QTest::addColumn<QString>("verdict");  // as the band shows it; empty: no band
    const QString sha256Matches = QStringLiteral("一致：SHA-256 与 SHA256SUMS");
    const QString other64(64, u'a');
    QTest::newRow("Debian's SHA256SUMS")
        << Files{{"SHA256SUMS", other64 + "  debian-edu.iso\n{SHA-256}  {NAME}\n"}} << QList<int>{4}
        << QList<int>{} << sha256Matches;
    QTest::newRow("Ubuntu's SHA256SUMS, binary marks")
        << Files{{"SHA256SUMS", "{SHA-256} *{NAME}\n" + other64 + " *other.iso\n"}} << QList<int>{4}
        << QList<int>{} << sha256Matches;
    QTest::newRow("Node.js's SHASUMS256.txt")
        << Files{{"SHASUMS256.txt", "{SHA-256}  {NAME}\n"}} << QList<int>{4} << QList<int>{}
        << QStringLiteral("一致：SHA-256 与 SHASUMS256.txt");
    QTest::newRow("Arch's sha256sums.txt")
        << Files{{"sha256sums.txt", "{SHA-256}  {NAME}\n"}} << QList<int>{4} << QList<int>{}
        << QStringLiteral("一致：SHA-256 与 sha256sums.txt");
    QTest::newRow("a browser's second copy, SHA256SUMS (1)")
        << Files{{"SHA256SUMS (1)", "{SHA-256}  {NAME}\n"}} << QList<int>{4} << QList<int>{}
        << QStringLiteral("一致：SHA-256 与 SHA256SUMS (1)");
    QTest::newRow("a browser's second copy, SHA256SUMS(1)")
        << Files{{"SHA256SUMS(1)", "{SHA-256}  {NAME}\n"}} << QList<int>{4} << QList<int>{}
        << QStringLiteral("一致：SHA-256 与 SHA256SUMS(1)");
    QTest::newRow("Fedora's clear-signed CHECKSUM")
        << Files{{"Fedora-40-CHECKSUM",
                  "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n# {NAME}: 1000 bytes\n"
                  "SHA256 ({NAME}) = {SHA-256}\n" +
                      Signature}}
        << QList<int>{4} << QList<int>{} << QStringLiteral("一致：SHA-256 与 Fedora-40-CHECKSUM");
    QTest::newRow("a clear-signed SHA512SUMS")
        << Files{{"SHA512SUMS",
                  "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA512\n\n{SHA-512}  ./{NAME}\n" +
                      Signature}}
        << QList<int>{6} << QList<int>{} << QStringLiteral("一致：SHA-512 与 SHA512SUMS");
    QTest::newRow("a bare-value .sha256 sidecar")
        << Files{{"disc.iso.sha256", "{SHA-256}\n"}} << QList<int>{4} << QList<int>{}
        << QStringLiteral("一致：SHA-256 与 disc.iso.sha256");
    QTest::newRow("an SFV") << Files{{"files.sfv", "; by a tool\n{NAME} {CRC32}\nx.bin 00000000\n"}}
                            << QList<int>{0} << QList<int>{}
                            << QStringLiteral("一致：CRC32 与 files.sfv");
    QTest::newRow("a CR LF MD5SUMS.txt")
        << Files{{"MD5SUMS.txt", "{MD5} *{NAME}\r\n"}} << QList<int>{1} << QList<int>{}
        << QStringLiteral("一致：MD5 与 MD5SUMS.txt");
    QTest::newRow("Gentoo's .DIGESTS, a TIGER section not checked")
        << Files{{"disc.iso.DIGESTS", "# TIGER HASH\n" + QString(48, u'b') +
                                          "  {NAME}\n# SHA512 HASH\n{SHA-512}  {NAME}\n"}}
        << QList<int>{6} << QList<int>{} << QStringLiteral("一致：SHA-512 与 disc.iso.DIGESTS");
    QTest::newRow("an older Gentoo .DIGESTS of four algorithms")
        << Files{{"disc.iso.DIGESTS",
                  "# MD5 HASH\n{MD5}  {NAME}\n# SHA1 HASH\n{SHA-1}  {NAME}\n# SHA512 HASH\n"
                  "{SHA-512}  {NAME}\n# WHIRLPOOL HASH\n{WHIRLPOOL}  {NAME}\n"}}
        << QList<int>{1, 2, 6, 8} << QList<int>{}
        << QStringLiteral("一致：MD5 等 4 种算法 与 disc.iso.DIGESTS");
    QTest::newRow("a list in an algorithm the window cannot check")
        << Files{{"q5sums.txt", QString(64, u'c') + "  {NAME}\n"}} << QList<int>{} << QList<int>{}
        << QStringLiteral("无法核对：q5sums.txt 用 Q5 算法，本窗口不能计算");
    if (!AlgorithmNamed("blake2b")) {
      QTest::newRow("Arch's b2sums.txt while BLAKE2b is none of the algorithms")
          << Files{{"b2sums.txt", QString(128, u'b') + "  {NAME}\n"}} << QList<int>{}
          << QList<int>{} << QStringLiteral("无法核对：b2sums.txt 用 B2 算法，本窗口不能计算");
    }
    QTest::newRow("a list naming another file only")
        << Files{{"SHA256SUMS", "{SHA-256}  other.iso\n"}} << QList<int>{} << QList<int>{}
        << QString();
    QTest::newRow("a wrong value")
        << Files{{"SHA256SUMS", other64 + "  {NAME}\n"}} << QList<int>{} << QList<int>{4}
        << QStringLiteral("不一致！SHA-256 与 SHA256SUMS");
    QTest::newRow("a wrong value beside a right one")
        << Files{{"SHA256SUMS", "{SHA-256}  {NAME}\n"},
                 {"MD5SUMS", QString(32, u'0') + "  {NAME}\n"}}
        << QList<int>{4} << QList<int>{1} << QStringLiteral("不一致！MD5 与 MD5SUMS");
    QTest::newRow("a line about the file that cannot be read")
        << Files{{"SHA256SUMS", QString(63, u'a') + "  {NAME}\n"}} << QList<int>{} << QList<int>{}
        << QStringLiteral("无法读取：SHA256SUMS 中该文件的校验值");
    QTest::newRow("a sidecar that is a folder")
        << Files{{"disc.iso.sha256", "<folder>"}} << QList<int>{} << QList<int>{}
        << QStringLiteral("无法读取：校验文件 disc.iso.sha256");
    QTest::newRow("a sidecar that is a FIFO")
        << Files{{"disc.iso.md5", "<fifo>"}} << QList<int>{} << QList<int>{}
        << QStringLiteral("无法读取：校验文件 disc.iso.md5");
    QTest::newRow("a list that is a FIFO says nothing")
        << Files{{"SHA256SUMS", "<fifo>"}} << QList<int>{} << QList<int>{} << QString();
  }
  void layoutsBesideTheFile() {
    QFETCH(Files, files);
    QFETCH(QList<int>, matched);
    QFETCH(QList<int>, mismatched);
    QFETCH(QString, verdict);
    DownloadFolder f;
    Make(f.Dir(), files, f.RowValues());
    QVERIFY(f.Hash());
    QCOMPARE(Shown(f.ListBanner()), verdict);
    QCOMPARE(f.FileLabelText(), Plain + f.Path());
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), matched);
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), mismatched);
    // The marks leave the values, and their copies, as they were.
    QCOMPARE(f.Values(), f.RowValues());
    QCOMPARE(f.ListBanner()->Shown().Mark,
             mismatched.isEmpty() ? (matched.isEmpty() ? RowMark::None : RowMark::Match)
                                  : RowMark::Mismatch);
    // The tip says it all, and names the checksum file in full.
    if (!verdict.isEmpty()) {
      const QString tip = ShownText(f.ListBanner()->toolTip());
      QVERIFY2(tip.startsWith(f.ListBanner()->Shown().Word), qPrintable(tip));
      QVERIFY2(tip.contains(QStringLiteral("校验文件：") + f.Dir().path()), qPrintable(tip));
    }
  }

  // Every algorithm beyond the window's rows that a list may be named after
  // is computed in the same read when a list beside the file asks for it,
  // and told like the rows'; the rows stay as they are.
  void algorithmsBeyondTheRows_data() {
    QTest::addColumn<int>("algorithm");
    int rows = 0;
    for (const AlgorithmInfo& info : Algorithms) {
      if (info.InWindow || info.ChecksumFileNames[0].empty()) continue;
      QTest::newRow(info.Caption.data()) << static_cast<int>(info.Id);
      ++rows;
    }
    if (rows == 0) QSKIP("no algorithm beyond the window's rows is named by a checksum file yet");
  }
  void algorithmsBeyondTheRows() {
    QFETCH(int, algorithm);
    const AlgorithmInfo& info = InfoOf(static_cast<Algorithm>(algorithm));
    const QString caption = QLatin1String(info.Caption.data());
    DownloadFolder f;
    const QString value =
        QString::fromStdString(oracle::Hex(engines::Reference(info.Id, f.Content())));
    // Under each of the names its lists have ("B2SUMS", "b2sums.txt", ".b2").
    QString name;
    for (const std::string_view known : info.ChecksumFileNames) {
      if (known.empty()) continue;
      const QString list = QString::fromLatin1(known.data(), qsizetype(known.size()));
      name = list.startsWith(u'.') ? Iso + list : list;
      const Files files{{name, value + "  {NAME}\n"}};
      Make(f.Dir(), files, f.RowValues());
      QVERIFY(f.Hash());
      QCOMPARE(Shown(f.ListBanner()), QStringLiteral("一致：%1 与 %2").arg(caption, name));
      QCOMPARE(f.Captions(), AllCaptions());
      QCOMPARE(f.Values(), f.RowValues());
      QVERIFY(QFile::remove(f.Dir().filePath(name)));
    }
    Make(f.Dir(), {{name, QString(value.size(), u'0') + "  {NAME}\n"}}, f.RowValues());
    QVERIFY(f.Hash());
    QCOMPARE(Shown(f.ListBanner()), QStringLiteral("不一致！%1 与 %2").arg(caption, name));
  }

  // A mirror's list of many megabytes, the file's line past the first 4 MiB.
  void longList() {
    DownloadFolder f;
    QString text;
    for (int i = 0; text.size() < 6'500'000; ++i)
      text += QString(64, u'a') + QStringLiteral("  pool/main/p%1.deb\n").arg(i);
    Make(f.Dir(), {{"SHA256SUMS", text + "{SHA-256}  {NAME}\n"}}, f.RowValues());
    QVERIFY(f.Hash());
    QCOMPARE(Shown(f.ListBanner()), QStringLiteral("一致：SHA-256 与 SHA256SUMS"));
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
    QTest::addColumn<QString>("verdict");
    QTest::newRow("a list saved elsewhere")
        << QStringLiteral("sums/list.txt") << QStringLiteral("{SHA-1}  downloads/{NAME}\n")
        << QList<int>{2} << QList<int>{} << QStringLiteral("一致：SHA-1 与 list.txt");
    QTest::newRow("a value alone")
        << QStringLiteral("sums/expected.txt") << QStringLiteral("{SHA-384}\r\n") << QList<int>{5}
        << QList<int>{} << QStringLiteral("一致：SHA-384 与 expected.txt");
    QTest::newRow("a wrong value")
        << QStringLiteral("sums/SHA224SUMS") << QString(56, u'0') + QStringLiteral("  {NAME}\n")
        << QList<int>{} << QList<int>{3} << QStringLiteral("不一致！SHA-224 与 SHA224SUMS");
    QTest::newRow("a list without the file")
        << QStringLiteral("sums/list.txt") << QStringLiteral("{MD5}  other.iso\n") << QList<int>{}
        << QList<int>{} << QStringLiteral("未列出：list.txt 中没有该文件的校验值");
  }
  void chosenChecksumFile() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QList<int>, matched);
    QFETCH(QList<int>, mismatched);
    QFETCH(QString, verdict);
    DownloadFolder f;
    QVERIFY(f.Hash());
    Make(f.Dir(), {{name, text}}, f.RowValues());
    QVERIFY(f.Choose(f.Dir().filePath(name)));
    QCOMPARE(Shown(f.ListBanner()), verdict);
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), matched);
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), mismatched);
  }

  // A row the options hide still takes part: the verdict names it.
  void hiddenRow() {
    DownloadFolder f;
    Make(f.Dir(), {{"SHA256SUMS", "{SHA-256}  {NAME}\n"}}, f.RowValues());
    f.Window().HashResults.ShowFlags[4] = false;
    QVERIFY(f.Hash());
    QCOMPARE(Shown(f.ListBanner()), QStringLiteral("一致：SHA-256（该行已隐藏） 与 SHA256SUMS"));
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
    QCOMPARE(Shown(f.ListBanner()), QStringLiteral("一致：SHA-256 与 disc.iso.sha256"));
  }

  // Whatever the names and the number of algorithms, the verdict's
  // word is whole, and so is the file's name in the file label; what is cut
  // is in the tips.
  void verdictWholeWithLongNames() {
    const QString iso = QStringLiteral("install-x86-minimal-20240101T170309Z.iso");
    SampleWindow f(iso);
    WriteFile(f.Dir(), iso + QStringLiteral(".DIGESTS"),
              oracle::FromText(
                  QStringLiteral("# MD5 HASH\n%1  %5\n# SHA1 HASH\n%2  %5\n# SHA512 HASH\n%3  %5\n"
                                 "# WHIRLPOOL HASH\n%4  %5\n")
                      .arg(QString(32, u'0'), f.RowValues()[2].toLower(),
                           f.RowValues()[6].toLower(), f.RowValues()[8].toLower(), iso)
                      .toStdString()));
    QVERIFY(f.Hash());
    const VerdictBanner* banner = f.ListBanner();
    QCOMPARE(banner->Shown().Word, QStringLiteral("不一致！"));
    QVERIFY2(Shown(banner).startsWith(QStringLiteral("不一致！MD5 与 install-")),
             qPrintable(Shown(banner)));
    QVERIFY(Shown(banner).endsWith(QStringLiteral(".DIGESTS")));
    const QFontMetrics metrics(banner->font());
    QVERIFY(metrics.horizontalAdvance(banner->ShownAfterWord()) +
                QFontMetrics(banner->font()).horizontalAdvance(banner->Shown().Word) <
            banner->width());
    QVERIFY(ShownText(banner->toolTip()).contains(iso + QStringLiteral(".DIGESTS")));
    // The file label: the name whole, the folder shortened.
    QVERIFY2(f.FileLabelText().endsWith(u'/' + iso), qPrintable(f.FileLabelText()));
    QVERIFY(NamesFile(f.FileLabelText(), Plain, f.Path()));
    QVERIFY(
        QFontMetrics(f.Find<QLabel>("FileLabel")->font()).horizontalAdvance(f.FileLabelText()) <=
        f.Find<QLabel>("FileLabel")->width());
  }

  // The marks and the verdict last until the next job; a comparison with the
  // clipboard leaves them, and says its own verdict beside them.
  void clipboardBesideTheChecksumFilesVerdict() {
    DownloadFolder f;
    Make(f.Dir(), {{"SHA256SUMS", QString(64, u'0') + "  {NAME}\n"}}, f.RowValues());
    QVERIFY(f.Hash());
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), QList<int>{4});
    QGuiApplication::clipboard()->setText(f.RowValues()[1]);
    ::Choose(f, "N4");
    QCOMPARE(RowsMarked(f.List(), RowMark::Match), QList<int>{1});
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), QList<int>{4});
    QCOMPARE(Shown(f.ListBanner()), QStringLiteral("不一致！SHA-256 与 SHA256SUMS"));
    QCOMPARE(Shown(f.PasteBanner()), QStringLiteral("一致：MD5 与 剪贴板中的值"));
    // Side by side, neither over the other, each word whole.
    QVERIFY(!f.ListBanner()->geometry().intersects(f.PasteBanner()->geometry()));

    const QString next = WriteFile(f.Dir(), QStringLiteral("sub/next.bin"), oracle::FromText("n"));
    QVERIFY(f.HashByDrop(next));
    QVERIFY(RowsMarked(f.List(), RowMark::Mismatch).isEmpty());
    QVERIFY(RowsMarked(f.List(), RowMark::Match).isEmpty());
    QCOMPARE(f.FileLabelText(), Plain + next);
    QVERIFY(Shown(f.ListBanner()).isEmpty());
    QVERIFY(Shown(f.PasteBanner()).isEmpty());
  }

  // A mismatching row looks unlike a matching one and the others, its text
  // readable, selected or not; the band of a mismatch is the mismatch's
  // colour, framed, its text readable.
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
    auto* banner = const_cast<VerdictBanner*>(f.ListBanner());
    const QImage band = banner->grab().toImage();
    const QRect inside = banner->rect().adjusted(4, 4, -4, -4);
    const QRgb fill = BackgroundOf(band, inside);
    QCOMPARE(fill, unselected.pixel(cell(4).center().x(), cell(4).top() + 1));
    QVERIFY(band.pixel(0, 0) != fill);  // framed
    QVERIFY(ContrastRatio(fill, InkOf(band, inside, fill)) >= ReadableContrast);
  }
};

REGISTER_APP_SUITE(ChecksumCheckTest);

#include "checksum_check_test.moc"
