#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

#include "app/value_tip.h"
#include "suites.h"
#include "window_fixture.h"

namespace {

QPoint RowCentre(const QTableWidget* list, int row) {
  return list->visualItemRect(list->item(row, 0)).center();
}

void SelectRow(Form1Fixture& f, int row) {
  QTest::mouseClick(f.List()->viewport(), Qt::LeftButton, {}, RowCentre(f.List(), row));
}

const QString Md5Tip = QStringLiteral(
    "MD5 信息摘要算法，由Ronald Rivest设计的专门用于加密处理的被广泛使用的HASH函数。");

}  // namespace

class ResultListTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row's tip is its algorithm's, found by the row it stands for, with
  // the other rows shown or hidden.
  void tips_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("tip");
    const auto row = [](int index, const QString& tip) {
      QTest::newRow(ResultRows[static_cast<std::size_t>(index)].Caption) << index << tip;
    };
    row(0, QStringLiteral("CRC32 32位的循环冗余校验算法(CRC)。"));
    row(1, Md5Tip);
    row(2, QStringLiteral("SHA-1 标准的安全校验算法，产生一组160位摘要。"));
    row(3, QStringLiteral("SHA-224 标准的安全校验算法，产生一组224位摘要。"));
    row(4, QStringLiteral("SHA-256 标准的安全校验算法，产生一组256位摘要。"));
    row(5, QStringLiteral("SHA-384 标准的安全校验算法，产生一组384位摘要。"));
    row(6, QStringLiteral("SHA-512 标准的安全校验算法，产生一组512位摘要。"));
    row(7, QStringLiteral("RIPEMD-160 信息摘要算法，由Hans Dobbertin、Antoon Bosselaers和Bart "
                          "Preneel设计，产生一组160位摘要。"));
    row(8, QStringLiteral("WHIRLPOOL 产生一组512位摘要，目前没有已知的漏洞。"));
  }
  void tips() {
    QFETCH(int, row);
    QFETCH(QString, tip);
    Form1Fixture f;
    const QTableWidget* list = f.List();
    const auto tipOf = [&](const QTableWidgetItem* item) {
      QString shown = QStringLiteral("as it came");
      f.Window().ListView1InfoTip(f.List(), item, shown);
      return shown;
    };
    QCOMPARE(tipOf(list->item(row, 0)), tip);
    // Alone in the list, and so in its first row.
    f.Window().HashResults.ShowFlags.fill(false);
    f.Window().HashResults.ShowFlags[static_cast<std::size_t>(row)] = true;
    f.Window().ResetResultList();
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(tipOf(list->item(0, 0)), tip);
    // An item that is no row's caption keeps the tip it came with, whatever
    // it reads.
    const QTableWidgetItem stranger(list->item(0, 0)->text());
    QCOMPARE(tipOf(&stranger), QStringLiteral("as it came"));
  }

  void tipUnderPointer() {
    Form1Fixture f;
    QWidget* viewport = f.List()->viewport();
    const QPoint at = RowCentre(f.List(), 1);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), Md5Tip);
    QToolTip::hideText();
  }

  // Each row shows whole or not at all: all nine while no value is wider
  // than the list, and eight once long values bring the horizontal scroll
  // bar, which takes the ninth row's room.
  void wholeRows_data() {
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<int>("shown");
    QTest::newRow("no values yet") << false << 9;
    QTest::newRow("values") << true << 8;
  }
  void wholeRows() {
    QFETCH(bool, hashed);
    QFETCH(int, shown);
    const QTemporaryDir dir;
    Form1Fixture f;
    if (hashed) {
      QVERIFY(f.HashByDrop(WriteFile(dir, QStringLiteral("rows.bin"), SampleContent(10))));
    }
    const QTableWidget* list = f.List();
    QTRY_COMPARE(list->horizontalScrollBar()->isVisible(), hashed);
    const QRect view = list->viewport()->rect();
    int whole = 0;
    for (int row = 0; row < list->rowCount(); ++row) {
      const QRect place = list->visualItemRect(list->item(row, 0));
      if (view.contains(place)) {
        ++whole;
      } else {
        QVERIFY2(!view.intersects(place), qPrintable(QStringLiteral("row %1 cut").arg(row)));
      }
    }
    QCOMPARE(whole, shown);
  }

  // Resting on a row with a value shows the whole value under the
  // description, in groups of eight digits in a fixed-width font, in a tip
  // that fits the screen; the list's text stays one word.
  void valueTip_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < RowCount; ++row)
      QTest::newRow(ResultRows[static_cast<std::size_t>(row)].Caption) << row;
  }
  void valueTip() {
    QFETCH(int, row);
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("tip me");
    Form1Fixture f;
    QVERIFY(f.HashByDrop(WriteFile(dir, QStringLiteral("tip.txt"), content)));
    const QString value = ExpectedValues(content)[row];
    QCOMPARE(f.Values()[row], value);
    QTableWidget* list = f.List();
    list->scrollToItem(list->item(row, 0));
    QWidget* viewport = list->viewport();
    const QPoint at = RowCentre(list, row);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    QTRY_VERIFY(QToolTip::isVisible());

    QString description;
    f.Window().ListView1InfoTip(list, list->item(row, 0), description);
    QStringList lines = ShownText(QToolTip::text()).split(u'\n');
    QCOMPARE(lines.takeFirst(), description);
    for (const QString& line : lines) {
      for (const QString& group : line.split(u' ')) QCOMPARE(group.size(), 8);
    }
    QCOMPARE(lines.join(QString()).remove(u' '), value);

    // As the tip paints the value: every digit and the blank one advance
    // wide, so that the groups of its lines stand in columns.
    const QLabel* tip = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->inherits("QTipLabel") && window->isVisible()) tip = qobject_cast<QLabel*>(window);
    }
    QVERIFY(tip != nullptr);
    QTextDocument document;
    document.setHtml(QToolTip::text());
    QFont shown = tip->font();
    shown.setFamilies(document.find(value.left(8)).charFormat().font().families());
    const QFontMetricsF metrics(shown);
    const qreal advance = metrics.horizontalAdvance(u' ');
    for (const QChar digit : QStringLiteral("0123456789ABCDEFabcdef"))
      QCOMPARE(metrics.horizontalAdvance(digit), advance);
    for (const QString& line : lines)
      QCOMPARE(metrics.horizontalAdvance(line), advance * static_cast<qreal>(line.size()));
    // The tip is wide enough for the value's longest line, so that it does
    // not break the lines again, and fits on the screen.
    QVERIFY(tip->contentsRect().width() >=
            QFontMetrics(shown).horizontalAdvance(*std::max_element(
                lines.cbegin(), lines.cend(),
                [](const QString& a, const QString& b) { return a.size() < b.size(); })));
    QVERIFY(viewport->screen()->availableGeometry().contains(tip->geometry()));
    QToolTip::hideText();
  }

  // On a narrow screen the value's lines hold fewer groups, down to one, so
  // that the tip still fits.
  void valueTipWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");  // of a 128-digit value
    QTest::newRow("wide screen") << 1920 << 2;
    QTest::newRow("narrow screen") << 360 << 4;
    QTest::newRow("a group's width") << 100 << 16;
  }
  void valueTipWidth() {
    QFETCH(int, width);
    QFETCH(int, lines);
    QString value;
    for (int digit = 0; digit < 128; ++digit) value += QString::number(digit % 16, 16);
    const QString tip = ValueTip(QStringLiteral("SHA-512"), value, width);
    QCOMPARE(ShownText(tip).split(u'\n').size(), 1 + lines);
    QTextDocument document;
    document.setDefaultFont(QToolTip::font());
    document.setHtml(tip);
    document.setTextWidth(width);
    QVERIFY(document.idealWidth() <= width);
  }

  // The list scrolls sideways by its scroll bar alone: clicking or
  // selecting a value, or moving along a row by key, keeps the names in view.
  void namesStayInView() {
    const QTemporaryDir dir;
    Form1Fixture f;
    QVERIFY(f.HashByDrop(WriteFile(dir, QStringLiteral("wide.bin"), SampleContent(10))));
    QVERIFY(f.Activate());
    QTableWidget* list = f.List();
    const QScrollBar* sideways = list->horizontalScrollBar();
    QTRY_VERIFY(sideways->isVisible());
    const QRect value = list->visualItemRect(list->item(6, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->viewport()->width() - 20, value.center().y()));
    QCOMPARE(list->currentColumn(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Right);
    list->setCurrentCell(2, 1);
    QCOMPARE(sideways->value(), 0);
    QCOMPARE(list->columnViewportPosition(0), 0);
  }

  // The Menu key opens the menu at the current row, inside the list even
  // where the list has been scrolled sideways away from the current cell.
  void menuKeyInsideList_data() {
    QTest::addColumn<bool>("scrolledToEnd");
    QTest::newRow("not scrolled") << false;
    QTest::newRow("scrolled to the end") << true;
  }
  void menuKeyInsideList() {
    QFETCH(bool, scrolledToEnd);
    const QTemporaryDir dir;
    Form1Fixture f;
    QVERIFY(f.HashByDrop(WriteFile(dir, QStringLiteral("menu.bin"), SampleContent(10))));
    QTableWidget* list = f.List();
    SelectRow(f, 2);
    QScrollBar* sideways = list->horizontalScrollBar();
    QTRY_VERIFY(sideways->isVisible());
    if (scrolledToEnd) sideways->setValue(sideways->maximum());
    // As Qt asks for the menu when the key is pressed: at the centre of the
    // list's input rectangle, which is the current cell's.
    const QPoint at = list->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, list->mapToGlobal(at));
    QApplication::sendEvent(list, &request);
    auto* menu = f.Window().findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QTRY_VERIFY(menu->isVisible());
    const QRect view(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    QVERIFY2(view.contains(menu->pos()),
             qPrintable(QStringLiteral("menu at %1,%2").arg(menu->pos().x()).arg(menu->pos().y())));
    menu->close();
  }

  // The menu opens on a right click in the list; "复制选中值" only with a
  // row selected; "复制全部" is its default item.
  void menu_data() {
    QTest::addColumn<bool>("rowSelected");
    QTest::newRow("no row selected") << false;
    QTest::newRow("a row selected") << true;
  }
  void menu() {
    QFETCH(bool, rowSelected);
    Form1Fixture f;
    if (rowSelected) SelectRow(f, 2);
    auto* menu = f.Window().findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QWidget* viewport = f.List()->viewport();
    const QPoint at = RowCentre(f.List(), 4);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    QTRY_VERIFY(menu->isVisible());
    const auto visible = [&](const char* name) {
      return menu->findChild<QAction*>(QLatin1String(name))->isVisible();
    };
    QCOMPARE(visible("N3"), rowSelected);
    QVERIFY(visible("N1"));
    QVERIFY(visible("N2"));
    QCOMPARE(menu->defaultAction()->objectName(), QStringLiteral("N1"));
    QCOMPARE(menu->defaultAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    menu->close();
  }

  void copyBeforeAnyJob() {
    Form1Fixture f;
    Choose(f, "N1");
    QCOMPARE(Clipboard(), CopyText(AllCaptions(), EmptyValues(9)));
  }

  void copyAfterJob() {
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("copy me");
    Form1Fixture f;
    QVERIFY(f.HashByDrop(WriteFile(dir, QStringLiteral("copy.txt"), content)));
    const QStringList values = ExpectedValues(content);

    SelectRow(f, 1);
    Choose(f, "N3");
    QCOMPARE(Clipboard(), CopyText({QStringLiteral("MD5")}, {values[1]}));
    Choose(f, "N1");
    QCOMPARE(Clipboard(), CopyText(AllCaptions(), values));
  }

  void copySelectedWithoutSelectionKeepsClipboard() {
    Form1Fixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.Window().N3Click();
    QCOMPARE(Clipboard(), QStringLiteral("before"));
  }

  void copyAfterOptionsReducedRows() {
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("one row");
    Form1Fixture f;
    QVERIFY(f.HashByDrop(WriteFile(dir, QStringLiteral("one.txt"), content)));
    OnModal<TForm2> onlyRipemdLowerCase([](TForm2* shown) {
      auto* rows = shown->findChild<QTableWidget*>(QStringLiteral("ListView1"));
      for (int row = 0; row < rows->rowCount(); ++row)
        rows->item(row, 0)->setCheckState(row == 7 ? Qt::Checked : Qt::Unchecked);
      shown->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
      shown->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    });
    Choose(f, "N2");
    QVERIFY(onlyRipemdLowerCase.Acted());
    Choose(f, "N1");
    QCOMPARE(Clipboard(),
             CopyText({QStringLiteral("RIPEMD-160")}, {ExpectedValues(content)[7].toLower()}));
  }

  // Ctrl+C copies every row, the selected one or not, while the list has the
  // focus, and does nothing elsewhere.
  void ctrlC_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("copies");
    QTest::newRow("list") << QStringLiteral("ListView1") << true;
    QTest::newRow("select button") << QStringLiteral("BtnSelect") << false;
    QTest::newRow("check box") << QStringLiteral("CheckBox1") << false;
  }
  void ctrlC() {
    QFETCH(QString, focus);
    QFETCH(bool, copies);
    Form1Fixture f;
    QVERIFY(f.Activate());
    SelectRow(f, 3);
    auto* target = f.Find<QWidget>(qPrintable(focus));
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(),
             copies ? CopyText(AllCaptions(), EmptyValues(9)) : QStringLiteral("before"));
  }

  void noSelectionAfterRebuild_data() {
    QTest::addColumn<bool>("byJob");
    QTest::newRow("finished job") << true;
    QTest::newRow("options saved") << false;
  }
  void noSelectionAfterRebuild() {
    QFETCH(bool, byJob);
    const QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("rebuild.txt"), oracle::FromText("x"));
    Form1Fixture f;
    SelectRow(f, 2);
    QCOMPARE(f.List()->selectedItems().size(), 2);
    if (byJob) {
      QVERIFY(f.HashByDrop(path));
    } else {
      OnModal<TForm2> save([](TForm2* shown) {
        shown->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
      });
      Choose(f, "N2");
      QVERIFY(save.Acted());
    }
    QVERIFY(f.List()->selectedItems().isEmpty());
    QCOMPARE(f.List()->rowCount(), 9);
  }
};

REGISTER_APP_SUITE(ResultListTest);

#include "result_list_test.moc"
