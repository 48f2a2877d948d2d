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
#include "job/hash_job.h"
#include "suites.h"
#include "window_fixture.h"

namespace {

const QString NotHexMessage = QStringLiteral("剪贴板中没有有效的哈希值");
const QString NoMatchMessage = QStringLiteral("不匹配：没有相同的哈希值");

QString Matched(int row) { return QStringLiteral("匹配：") + AllCaptions()[row]; }
// The label says how the compare came out, and goes on naming the file.
QString Outcome(const QString& said) { return said + QStringLiteral(" — "); }

void Paste(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// List rows that carry the mark's sign, a check mark before the name.
QList<int> MarkedRows(const QTableWidget* list) {
  QList<int> rows;
  for (int row = 0; row < list->rowCount(); ++row) {
    if (!list->item(row, 0)->icon().isNull()) rows.append(row);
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

// A window that has hashed a sample file; Values are the oracle's.
class HashedWindow : public Form1Fixture {
 public:
  explicit HashedWindow(const QString& name = QStringLiteral("sample.bin"))
      : content_(SampleContent(1000)),
        values_(ExpectedValues(content_)),
        path_(WriteFile(dir_, name, content_)) {
    if (!HashByDrop(path_)) qFatal("the sample job failed");
  }
  const QStringList& ExpectedRowValues() const { return values_; }
  const oracle::Bytes& Content() const { return content_; }
  const QTemporaryDir& Dir() const { return dir_; }
  const QString& Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  oracle::Bytes content_;
  QStringList values_;
  QString path_;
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
    QVERIFY(NamesFile(f.FileLabelText(), Outcome(Matched(row)), f.Path()));
    QCOMPARE(SelectedRows(f.List()), QList<int>{row});
    QCOMPARE(MarkedRows(f.List()), QList<int>{row});
    QCOMPARE(f.Values(), f.ExpectedRowValues());

    Choose(f, "N3");
    QCOMPARE(Clipboard(), CopyText({AllCaptions()[row]}, {value}));
    Choose(f, "N1");
    QCOMPARE(Clipboard(), CopyText(AllCaptions(), f.ExpectedRowValues()));
  }

  // Whole lines as checksum tools write them, and blanks around the value,
  // those of web pages included.
  void clipboardForms_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("pattern");  // %1 is the value in small letters
    QTest::newRow("sha256sum line") << 4 << QStringLiteral("%1  sample.bin\n");
    QTest::newRow("sha256sum binary-mode line") << 4 << QStringLiteral("%1 *sample.bin");
    QTest::newRow("BSD-tag line") << 6 << QStringLiteral("SHA512 (sample.bin) = %1\n");
    QTest::newRow("0x and blanks") << 0 << QStringLiteral(" \t0x%1\r\n");
    QTest::newRow("no-break and full-width blanks") << 1 << QStringLiteral("\u00a0%1\u3000");
  }
  void clipboardForms() {
    QFETCH(int, row);
    QFETCH(QString, pattern);
    HashedWindow f;
    Paste(pattern.arg(f.ExpectedRowValues()[row].toLower()));
    Choose(f, "N4");
    QVERIFY(NamesFile(f.FileLabelText(), Outcome(Matched(row)), f.Path()));
    QCOMPARE(MarkedRows(f.List()), QList<int>{row});
  }

  // A compare that finds nothing says why, and takes the mark and the
  // selection of the compare before away.
  void nothingMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty clipboard") << QString() << NotHexMessage;
    QTest::newRow("junk text") << QStringLiteral("see the download page") << NotHexMessage;
    QTest::newRow("hex of no digest's length") << QString(63, u'a') << NotHexMessage;
    QTest::newRow("two values") << QStringLiteral("%1\n%1").arg(QString(64, u'b')) << NotHexMessage;
    QTest::newRow("another value of a known length") << QString(64, u'0') << NoMatchMessage;
  }
  void nothingMatches() {
    QFETCH(QString, text);
    QFETCH(QString, message);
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
    QVERIFY(NamesFile(f.FileLabelText(), Outcome(message), f.Path()));
    QVERIFY(MarkedRows(f.List()).isEmpty());
    QVERIFY(SelectedRows(f.List()).isEmpty());
  }

  // A hidden row has no place to mark, but the label still names it; once
  // shown again, for the same file, it carries the mark.
  void matchesHiddenRow() {
    HashedWindow f;
    ShowAllRowsBut(f, {3, 8});
    Paste(f.ExpectedRowValues()[8].toLower());
    Choose(f, "N4");
    QVERIFY(NamesFile(f.FileLabelText(), Outcome(QStringLiteral("匹配：WHIRLPOOL（该行已隐藏）")),
                      f.Path()));
    QVERIFY(MarkedRows(f.List()).isEmpty());
    QVERIFY(SelectedRows(f.List()).isEmpty());

    ShowAllRowsBut(f, {3});
    QCOMPARE(MarkedRows(f.List()), QList<int>{7});
    QCOMPARE(f.Captions().value(7), QStringLiteral("WHIRLPOOL"));
  }

  // After a compare the label still names the file, shortened in its middle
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
    QVERIFY(NamesFile(label->text(), Outcome(Matched(4)), f.Path()));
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
      QVERIFY(NamesFile(f.FileLabelText(), Outcome(Matched(5)), f.Path()));
    } else {
      QCOMPARE(f.FileLabelText(), fileState);
    }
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

std::unique_ptr<QObject> NewCompareValueTest() { return std::make_unique<CompareValueTest>(); }

#include "compare_value_test.moc"
