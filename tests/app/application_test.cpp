#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include "suites.h"
#include "window_fixture.h"

namespace {

// Throws from its event handler, as a faulty handler would.
class ThrowingObject : public QObject {
 public:
  explicit ThrowingObject(bool standardException) : standardException_(standardException) {}
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    if (standardException_) throw std::runtime_error("handler failed");
    throw 42;
  }

 private:
  bool standardException_;
};

// Notes that the event loop still delivers events.
class Receiver : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    received = true;
    return true;
  }
  bool received = false;
};

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void exceptionInHandlerIsShownAndLoopGoesOn_data() {
    QTest::addColumn<bool>("standardException");
    QTest::addColumn<QString>("message");
    QTest::newRow("std::exception") << true << QStringLiteral("handler failed");
    QTest::newRow("other thrown object") << false << QString();
  }
  void exceptionInHandlerIsShownAndLoopGoesOn() {
    QFETCH(bool, standardException);
    QFETCH(QString, message);
    ThrowingObject faulty(standardException);
    Receiver later;
    MessageBoxWatch box;
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&later, new QEvent(QEvent::User));
    QVERIFY(QTest::qWaitFor([&] { return later.received; }));
    QVERIFY(box.Seen());
    QCOMPARE(box.title, QStringLiteral("Veritond"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
  }

  // The box belongs to the main window, so that it shows above it even
  // while the window stays on top of all others.
  void exceptionBoxOwnedByMainWindow() {
    Form1Fixture f;
    f.Find<QCheckBox>("CheckBox1")->click();
    QVERIFY(f.Window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ThrowingObject faulty(true);
    MessageBoxWatch box;
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    QVERIFY(QTest::qWaitFor([&] { return box.Seen(); }));
    QCOMPARE(box.owner, &f.Window());
  }

  // Qt's own texts read Chinese too, as the windows' own do.
  void qtTextsInChinese() {
    const QMessageBox box(QMessageBox::Critical, QStringLiteral("Veritond"), QString(),
                          QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(),
             QStringLiteral("查找范围："));
    QStringList buttons;
    for (const QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
      buttons.append(button->text());
    QCOMPARE(buttons, (QStringList{QStringLiteral("打开(&O)"), QStringLiteral("取消")}));
  }
};

REGISTER_APP_SUITE(ApplicationTest);

#include "application_test.moc"
