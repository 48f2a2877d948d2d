// Comparing the values with one on the clipboard: the menu item, Ctrl+V,
// what the file label says and how the matching row is marked.

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/readable_colour.h"
#include "app/verdict_banner.h"
#include "job/hash_job.h"
#include "suites.h"
#include "support/pasted_values.h"
#include "window_fixture.h"

namespace {

const QString NotHexMessage = QStringLiteral("剪贴板中没有有效的哈希值");

// What the band says of a value pasted for row.
QString Matched(int row) {
  return QStringLiteral("一致：%1 与 剪贴板中的值").arg(AllCaptions()[row]);
}

void Paste(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// List rows that carry the mark's sign, a check mark before the name.
QList<int> MarkedRows(const QTableWidget* list) {
  QList<int> rows;
  for (int row = 0; row < list->rowCount(); ++row) {
    if (!list->item(row, 0)->icon().isNull()) rows.append(row);
  }
  return rows;
}

QList<int> RowsMarked(const QTableWidget* list, RowMark mark) {
  QList<int> rows;
  for (int row = 0; row < list->rowCount(); ++row) {
    if (list->item(row, 0)->data(MatchMarkRole).toInt() == static_cast<int>(mark)) rows.append(row);
  }
  return rows;
}

QList<int> SelectedRows(const QTableWidget* list) {
  QList<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.append(index.row());
  return rows;
}

// Saves the options with every row but hidden ticked.
void ShowAllRowsBut(Form1Fixture& f, const QList<int>& hidden) {
  OnModal<TForm2> save([&](TForm2* shown) {
    auto* rows = shown->findChild<QTableWidget*>(QStringLiteral("ListView1"));
    for (int row = 0; row < rows->rowCount(); ++row) {
      rows->item(row, 0)->setCheckState(hidden.contains(row) ? Qt::Unchecked : Qt::Checked);
    }
    shown->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
  });
  Choose(f, "N2");
  if (!save.Acted()) qFatal("the options dialog did not show");
}

// A window that has hashed a sample file.
class HashedWindow : public SampleWindow {
 public:
  explicit HashedWindow(const QString& name = QStringLiteral("sample.bin")) : SampleWindow(name) {
    if (!Hash()) qFatal("the sample job failed");
  }
  const QStringList& ExpectedRowValues() const { return RowValues(); }
};

}  // namespace

class CompareValueTest : public QObject {
  Q_OBJECT

 private slots:
  // The fourth item, below "选项", with Ctrl+V beside it; it can be chosen
  // only while the list shows values.
  void menuItem() {
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    const QString small = WriteFile(dir, QStringLiteral("small.txt"), oracle::FromText("small"));
    Form1Fixture f;
    auto* menu = f.Window().findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QStringList names;
    for (const QAction* action : menu->actions()) names.append(action->objectName());
    QCOMPARE(names, (QStringList{QStringLiteral("N3"), QStringLiteral("N1"), QStringLiteral("N2"),
                                 QStringLiteral("N4"), QStringLiteral("N5")}));
    auto* compare = f.Window().findChild<QAction*>(QStringLiteral("N4"));
    QCOMPARE(compare->text(), QStringLiteral("与剪贴板中的值比较"));
    QCOMPARE(compare->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QVERIFY(!compare->isEnabled());

    QVERIFY(DropFiles(f.Window(), {huge}));
    QVERIFY(f.BecomesBusy());
    QVERIFY(!compare->isEnabled());
    f.Find<QPushButton>("BtnQuit")->click();
    QVERIFY(f.JobEnds());
    QVERIFY(!compare->isEnabled());

    QVERIFY(f.HashByDrop(small));
    QVERIFY(compare->isEnabled());
  }

  // Each value matches its own row, never another of the same length (SHA-1
  // and RIPEMD-160, SHA-512 and WHIRLPOOL), in either letter case; the row
  // is selected and marked, and copies stay as they were.
  void matchesEachRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("capitals");
    for (int row = 0; row < RowCount; ++row) {
      for (const bool capitals : {true, false}) {
        QTest::addRow("%s, %s", ResultRows[static_cast<std::size_t>(row)].Caption,
                      capitals ? "capitals" : "small letters")
            << row << capitals;
      }
    }
  }
  void matchesEachRow() {
    QFETCH(int, row);
    QFETCH(bool, capitals);
    HashedWindow f;
    const QString value = f.ExpectedRowValues()[row];
    Paste(capitals ? value : value.toLower());
    Choose(f, "N4");
    QCOMPARE(Shown(f.PasteBanner()), Matched(row));
    QCOMPARE(f.FileLabelText(), QStringLiteral("文件：") + f.Path());
    QCOMPARE(SelectedRows(f.List()), QList<int>{row});
    QCOMPARE(MarkedRows(f.List()), QList<int>{row});
    QCOMPARE(f.Values(), f.ExpectedRowValues());

    Choose(f, "N3");
    QCOMPARE(Clipboard(), CopyText({AllCaptions()[row]}, {value}));
    Choose(f, "N1");
    QCOMPARE(Clipboard(), CopyText(AllCaptions(), f.ExpectedRowValues()));
  }

  // Every form a value may be pasted in (the table --compare takes too),
  // the window's own copies among them.
  void clipboardForms_data() {
    QTest::addColumn<int>("form");
    for (std::size_t i = 0; i < std::size(pasted::Forms); ++i)
      QTest::newRow(pasted::Forms[i].Name) << static_cast<int>(i);
  }
  void clipboardForms() {
    QFETCH(int, form);
    const pasted::Form& pattern = pasted::Forms[form];
    HashedWindow f;
    const int row = static_cast<int>(IndexOf(pattern.Of));
    Paste(QString::fromStdString(
        pasted::Text(pattern, f.ExpectedRowValues()[row].toLower().toStdString())));
    Choose(f, "N4");
    QCOMPARE(Shown(f.PasteBanner()), Matched(row));
    QCOMPARE(MarkedRows(f.List()), QList<int>{row});
  }

  // The window's own copy, of one row or of all, read back: every row it
  // holds matches.
  void ownCopies() {
    HashedWindow f;
    f.List()->selectRow(4);
    Choose(f, "N3");
    Choose(f, "N4");
    QCOMPARE(Shown(f.PasteBanner()), Matched(4));
    Choose(f, "N1");
    Choose(f, "N4");
    QCOMPARE(Shown(f.PasteBanner()), QStringLiteral("一致：CRC32 等 9 种算法 与 剪贴板中的值"));
    QCOMPARE(RowsMarked(f.List(), RowMark::Match).size(), RowCount);
  }

  // A value that is none of the file's is marked as a checksum file's
  // mismatch: the rows it may be for, in red with a cross, and the band. A
  // value that may be of algorithms beyond the rows has the file read again
  // for them first, so that the verdict is as sure as a checksum file's.
  void mismatchIsMarked_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("candidates");  // an AlgorithmSet's bits
    QTest::addColumn<QList<int>>("mismatched");
    const auto bits = [](AlgorithmSet set) {
      int value = 0;
      for (const AlgorithmInfo& info : Algorithms)
        value |= set.Has(info.Id) ? 1 << IndexOf(info.Id) : 0;
      return value;
    };
    QTest::newRow("a value of one length")
        << QString(64, u'0') << bits(WithValueDigits(64)) << QList<int>{4};
    QTest::newRow("a value two rows may have")
        << QString(128, u'0') << bits(WithValueDigits(128)) << QList<int>{6, 8};
    QTest::newRow("named, one of two rows of a length")
        << QStringLiteral("RIPEMD-160 : ") + QString(40, u'0') << bits({Algorithm::Ripemd160})
        << QList<int>{7};
  }
  void mismatchIsMarked() {
    QFETCH(QString, text);
    QFETCH(int, candidates);
    QFETCH(QList<int>, mismatched);
    HashedWindow f;
    Paste(text);
    Choose(f, "N4");
    QVERIFY(f.JobEnds());
    const VerdictBanner* banner = f.PasteBanner();
    QCOMPARE(banner->Shown().Word, QStringLiteral("不一致！"));
    QCOMPARE(banner->Shown().Mark, RowMark::Mismatch);
    for (const AlgorithmInfo& info : Algorithms) {
      if ((candidates >> IndexOf(info.Id) & 1) != 0)
        QVERIFY2(banner->Shown().Tip.contains(QLatin1String(info.Caption.data())),
                 info.Caption.data());
    }
    QCOMPARE(RowsMarked(f.List(), RowMark::Mismatch), mismatched);
    QCOMPARE(MarkedRows(f.List()), mismatched);
    QCOMPARE(SelectedRows(f.List()), QList<int>{mismatched.first()});
    // The rows are the rows still, with the file's values.
    QCOMPARE(f.Values(), f.ExpectedRowValues());
  }

  // A clipboard that holds no value says so, and takes the mark and the
  // selection of the compare before away.
  void nothingMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty clipboard") << QString();
    QTest::newRow("junk text") << QStringLiteral("see the download page");
    QTest::newRow("hex of no digest's length") << QString(63, u'a');
    QTest::newRow("two values") << QStringLiteral("%1\n%1").arg(QString(64, u'b'));
    QTest::newRow("a value of another length than named")
        << QStringLiteral("SHA-256 : ") + QString(40, u'b');
  }
  void nothingMatches() {
    QFETCH(QString, text);
    HashedWindow f;
    Paste(f.ExpectedRowValues()[3]);
    Choose(f, "N4");
    QCOMPARE(MarkedRows(f.List()), QList<int>{3});

    if (text.isEmpty()) {
      QGuiApplication::clipboard()->clear();
    } else {
      Paste(text);
    }
    Choose(f, "N4");
    QCOMPARE(Shown(f.PasteBanner()), NotHexMessage);
    QVERIFY(MarkedRows(f.List()).isEmpty());
    QVERIFY(SelectedRows(f.List()).isEmpty());
  }

  // A hidden row has no place to mark, but the verdict still names it; once
  // shown again, for the same file, it carries the mark.
  void matchesHiddenRow() {
    HashedWindow f;
    ShowAllRowsBut(f, {3, 8});
    Paste(f.ExpectedRowValues()[8].toLower());
    Choose(f, "N4");
    QCOMPARE(Shown(f.PasteBanner()),
             QStringLiteral("一致：WHIRLPOOL（该行已隐藏） 与 剪贴板中的值"));
    QVERIFY(MarkedRows(f.List()).isEmpty());
    QVERIFY(SelectedRows(f.List()).isEmpty());

    ShowAllRowsBut(f, {3});
    QCOMPARE(MarkedRows(f.List()), QList<int>{7});
    QCOMPARE(f.Captions().value(7), QStringLiteral("WHIRLPOOL"));
  }

  // After a compare the label still names the file, its folder shortened
  // as before when the name is long, and its tip gives the whole path.
  void compareKeepsFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short name") << QStringLiteral("sample.bin");
    QTest::newRow("long name") << QString(150, u'n') + QStringLiteral(".bin");
  }
  void compareKeepsFileName() {
    QFETCH(QString, name);
    HashedWindow f(name);
    Paste(f.ExpectedRowValues()[4]);
    Choose(f, "N4");
    const auto* label = f.Find<QLabel>("FileLabel");
    QCOMPARE(Shown(f.PasteBanner()), Matched(4));
    QVERIFY(NamesFile(label->text(), QStringLiteral("文件："), f.Path()));
    QVERIFY(label->text().endsWith(name.right(8)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
    QCOMPARE(f.FileTip(), f.Path());
  }

  // Ctrl+V compares while the list has the focus, and does nothing elsewhere.
  void ctrlV_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("compares");
    QTest::newRow("list") << QStringLiteral("ListView1") << true;
    QTest::newRow("select button") << QStringLiteral("BtnSelect") << false;
  }
  void ctrlV() {
    QFETCH(QString, focus);
    QFETCH(bool, compares);
    HashedWindow f;
    const QString fileState = f.FileLabelText();
    QVERIFY(f.Activate());
    auto* target = f.Find<QWidget>(qPrintable(focus));
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    Paste(f.ExpectedRowValues()[5]);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    if (compares) {
      QCOMPARE(Shown(f.PasteBanner()), Matched(5));
    } else {
      QVERIFY(Shown(f.PasteBanner()).isEmpty());
    }
    QCOMPARE(f.FileLabelText(), fileState);
    QCOMPARE(MarkedRows(f.List()), compares ? QList<int>{5} : QList<int>{});
  }

  // The next job takes the mark away, even when its file has the same
  // values: the mark was for the file before.
  void newJobClearsMark_data() {
    QTest::addColumn<bool>("sameContent");
    QTest::newRow("other content") << false;
    QTest::newRow("same content") << true;
  }
  void newJobClearsMark() {
    QFETCH(bool, sameContent);
    HashedWindow f;
    Paste(f.ExpectedRowValues()[4]);
    Choose(f, "N4");
    QCOMPARE(MarkedRows(f.List()), QList<int>{4});

    const oracle::Bytes content = sameContent ? f.Content() : oracle::FromText("next");
    const QString next = WriteFile(f.Dir(), QStringLiteral("next.bin"), content);
    QVERIFY(f.HashByDrop(next));
    QCOMPARE(f.Values(), ExpectedValues(content));
    QVERIFY(MarkedRows(f.List()).isEmpty());
    QCOMPARE(f.FileLabelText(), QStringLiteral("文件：") + next);
  }

  // The marked row's colour, selected or not, sets it apart from the other
  // rows and keeps its text readable.
  void markColours() {
    HashedWindow f;
    QTableWidget* list = f.List();
    Paste(f.ExpectedRowValues()[2]);
    Choose(f, "N4");
    // The cells as far as they are in view: the values run past its edge.
    const auto cell = [list](int row, int column) {
      return list->visualItemRect(list->item(row, column)).intersected(list->viewport()->rect());
    };
    const QImage selected = list->viewport()->grab().toImage();
    list->clearSelection();
    const QImage unselected = list->viewport()->grab().toImage();

    const QRgb plain = BackgroundOf(unselected, cell(1, 1));
    for (const QImage& painted : {selected, unselected}) {
      for (int column : {0, 1}) {
        const QRgb mark = BackgroundOf(painted, cell(2, column));
        QVERIFY2(mark != plain, "the marked row looks like the others");
        QVERIFY2(ContrastRatio(mark, InkOf(painted, cell(2, 1), mark)) >= ReadableContrast,
                 "the marked row's text is hard to read");
      }
    }
    QVERIFY(BackgroundOf(selected, cell(2, 1)) != BackgroundOf(unselected, cell(2, 1)));
  }
};

REGISTER_APP_SUITE(CompareValueTest);

#include "compare_value_test.moc"
