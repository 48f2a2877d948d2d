#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "suites.h"
#include "window_fixture.h"

namespace {

QTableWidget* RowsOf(TForm2* dialog) {
  return dialog->findChild<QTableWidget*>(QStringLiteral("ListView1"));
}

QList<bool> Ticks(TForm2* dialog) {
  QList<bool> ticks;
  const QTableWidget* rows = RowsOf(dialog);
  for (int row = 0; row < rows->rowCount(); ++row)
    ticks.append(rows->item(row, 0)->checkState() == Qt::Checked);
  return ticks;
}

void Tick(TForm2* dialog, int row, bool ticked) {
  RowsOf(dialog)->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QPushButton* Button(TForm2* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(QLatin1String(name));
}

QCheckBox* LowerCaseBox(TForm2* dialog) {
  return dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
}

// The menu item "选项", as the user chooses it.
void TriggerOptions(Form1Fixture& f) {
  f.Window().findChild<QAction*>(QStringLiteral("N2"))->trigger();
}

const QList<bool> AllTicked(9, true);
const QList<bool> NoneTicked(9, false);

}  // namespace

class OptionDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void firstShowing() {
    Form1Fixture f;
    TForm2* dialog = f.Options();
    QStringList captions;
    QList<bool> ticks;
    bool lowerCase = true;
    QRect place;
    bool captionsFit = false;
    OnModal<TForm2> look([&](TForm2* shown) {
      captionsFit = ColumnFitsCells(RowsOf(shown), 0);
      for (int row = 0; row < RowsOf(shown)->rowCount(); ++row)
        captions.append(RowsOf(shown)->item(row, 0)->text());
      ticks = Ticks(shown);
      lowerCase = LowerCaseBox(shown)->isChecked();
      place = shown->geometry();
      shown->reject();
    });
    QCOMPARE(dialog->exec(), TForm2::mrCancel);
    QVERIFY(look.Acted());
    QCOMPARE(captions, AllCaptions());
    QCOMPARE(ticks, AllTicked);
    QVERIFY(captionsFit);
    QVERIFY(!lowerCase);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("选项"));
    QCOMPARE(place.size(), QSize(268, 282));
    QCOMPARE(place.center(), f.Window().geometry().center());
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
  }

  // A plain dialog: no minimise or maximise button; where the window
  // manager minimises it all the same, it comes straight back, so the
  // program does not vanish with it.
  void neverMinimised() {
    Form1Fixture f;
    TForm2* dialog = f.Options();
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    bool restored = false;
    OnModal<TForm2> minimise([&](TForm2* shown) {
      shown->setWindowState(Qt::WindowMinimized);
      restored = QTest::qWaitFor([shown] { return !shown->isMinimized() && shown->isVisible(); });
      shown->reject();
    });
    QCOMPARE(dialog->exec(), TForm2::mrCancel);
    QVERIFY(minimise.Acted());
    QVERIFY(restored);
  }

  void selectAllAndNone() {
    Form1Fixture f;
    QList<bool> afterNone;
    QList<bool> afterAll;
    OnModal<TForm2> use([&](TForm2* shown) {
      Tick(shown, 3, false);
      QTest::mouseClick(Button(shown, "BitBtn2"), Qt::LeftButton);
      afterNone = Ticks(shown);
      QTest::mouseClick(Button(shown, "BitBtn1"), Qt::LeftButton);
      afterAll = Ticks(shown);
      shown->reject();
    });
    QCOMPARE(f.Options()->exec(), TForm2::mrCancel);
    QCOMPARE(afterNone, NoneTicked);
    QCOMPARE(afterAll, AllTicked);
  }

  // With no row ticked, save says so and the dialog stays open with its
  // ticks; cancelling then stores nothing.
  void saveWithNoneTicked() {
    Form1Fixture f;
    MessageBoxWatch box;
    bool stillShown = false;
    QList<bool> ticksAfterMessage;
    OnModal<TForm2> use([&](TForm2* shown) {
      QTest::mouseClick(Button(shown, "BitBtn2"), Qt::LeftButton);
      QTest::mouseClick(Button(shown, "BitBtn3"), Qt::LeftButton);
      stillShown = shown->isVisible();
      ticksAfterMessage = Ticks(shown);
      QTest::mouseClick(Button(shown, "BitBtn4"), Qt::LeftButton);
    });
    TriggerOptions(f);
    QVERIFY(use.Acted());
    QVERIFY(box.Seen());
    QCOMPARE(box.text, QStringLiteral("请至少选择一种算法"));
    QCOMPARE(box.title, QStringLiteral("Veritond"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(stillShown);
    QCOMPARE(ticksAfterMessage, NoneTicked);
    QCOMPARE(QList<bool>(f.Window().HashResults.ShowFlags.begin(),
                         f.Window().HashResults.ShowFlags.end()),
             AllTicked);
    QCOMPARE(f.Captions(), AllCaptions());
  }

  // Every way out but a save stores nothing; the next showing ticks the
  // stored rows again.
  void closeWithoutSaving_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << QStringLiteral("BitBtn4");
    QTest::newRow("Esc") << QStringLiteral("Esc");
    QTest::newRow("close request") << QStringLiteral("close");
  }
  void closeWithoutSaving() {
    QFETCH(QString, how);
    Form1Fixture f;
    TForm2* dialog = f.Options();
    OnModal<TForm2> use([&](TForm2* shown) {
      Tick(shown, 0, false);
      Tick(shown, 5, false);
      LowerCaseBox(shown)->setChecked(true);
      if (how == QStringLiteral("Esc")) {
        QTest::keyClick(RowsOf(shown), Qt::Key_Escape);
      } else if (how == QStringLiteral("close")) {
        shown->close();
      } else {
        QTest::mouseClick(Button(shown, "BitBtn4"), Qt::LeftButton);
      }
    });
    QCOMPARE(dialog->exec(), TForm2::mrCancel);
    QVERIFY(use.Acted());
    QVERIFY(f.Window().HashResults.UpperHex);
    QCOMPARE(f.Captions(), AllCaptions());

    QList<bool> ticksShownAgain;
    OnModal<TForm2> look([&](TForm2* shown) {
      ticksShownAgain = Ticks(shown);
      shown->reject();
    });
    dialog->exec();
    QCOMPARE(ticksShownAgain, AllTicked);
  }

  // Save, by the button or by Enter, stores the ticks and the letter case,
  // and the list follows at once with the same values.
  void save_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("save button") << false;
    QTest::newRow("Enter in the list") << true;
  }
  void save() {
    QFETCH(bool, byEnter);
    const QTemporaryDir dir;
    const oracle::Bytes content = oracle::FromText("options");
    const QString path = WriteFile(dir, QStringLiteral("options.txt"), content);
    Form1Fixture f;
    QVERIFY(f.HashByDrop(path));
    OnModal<TForm2> use([&](TForm2* shown) {
      Tick(shown, 3, false);
      Tick(shown, 5, false);
      LowerCaseBox(shown)->setChecked(true);
      if (byEnter) {
        QTest::keyClick(RowsOf(shown), Qt::Key_Return);
      } else {
        QTest::mouseClick(Button(shown, "BitBtn3"), Qt::LeftButton);
      }
    });
    QSignalSpy closed(f.Options(), &QDialog::finished);
    TriggerOptions(f);
    QVERIFY(use.Acted());
    QCOMPARE(closed.value(0).value(0).toInt(), TForm2::mrOk);

    QStringList captions = AllCaptions();
    QStringList values = ExpectedValues(content);
    for (int row : {5, 3}) {
      captions.removeAt(row);
      values.removeAt(row);
    }
    for (QString& value : values) value = value.toLower();
    QCOMPARE(f.Captions(), captions);
    QCOMPARE(f.Values(), values);
    QVERIFY(!f.Window().HashResults.UpperHex);
  }

  // Through the menu: the list is rebuilt at once, with values only while
  // the last job has finished.
  void menuSaveRebuildsList() {
    const QTemporaryDir dir;
    const QString huge = WriteHugeSparseFile(dir);
    Form1Fixture f;
    OnModal<TForm2> onlyRipemd([](TForm2* shown) {
      QTest::mouseClick(Button(shown, "BitBtn2"), Qt::LeftButton);
      Tick(shown, 7, true);
      QTest::mouseClick(Button(shown, "BitBtn3"), Qt::LeftButton);
    });
    TriggerOptions(f);
    QVERIFY(onlyRipemd.Acted());
    QCOMPARE(f.Captions(), QStringList{QStringLiteral("RIPEMD-160")});
    QCOMPARE(f.Values(), EmptyValues(1));

    QVERIFY(DropFiles(f.Window(), {huge}));
    QVERIFY(f.BecomesBusy());
    OnModal<TForm2> addCrc([](TForm2* shown) {
      Tick(shown, 0, true);
      QTest::mouseClick(Button(shown, "BitBtn3"), Qt::LeftButton);
    });
    TriggerOptions(f);
    QVERIFY(addCrc.Acted());
    QCOMPARE(f.Captions(), (QStringList{QStringLiteral("CRC32"), QStringLiteral("RIPEMD-160")}));
    QCOMPARE(f.Values(), EmptyValues(2));
  }
};

REGISTER_APP_SUITE(OptionDialogTest);

#include "option_dialog_test.moc"
