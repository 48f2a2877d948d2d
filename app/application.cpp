#include "app/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

#include "app/form_style.h"
#include "app/main_window.h"
#include "job/hash_job.h"

namespace {

// The box's owner, so that it shows above the window it blocks even while
// that window stays on top of all others.
QWidget* MainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<TForm1*>(window) != nullptr) return window;
  }
  return nullptr;
}

}  // namespace

VeritondApplication::VeritondApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The windows' language, whatever the system's: numbers, dates and the
  // names of file types in the file dialogs follow it.
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  auto* qtTexts = new QTranslator(this);
  if (qtTexts->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(qtTexts);
  }
}

bool VeritondApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}

void ShowCurrentException() {
  QString message;
  try {
    throw;
  } catch (const std::exception& error) {
    message = QString::fromLocal8Bit(error.what());
  } catch (...) {
  }
  ShowErrorBox(MainWindow(), message);
}

void EndRunningJob() {
  if (CurrentJob) KeepRunning = false;
  while (CurrentJob) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  TMyThread::WaitForFreedThreads();
}
