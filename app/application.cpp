#include "app/application.h"

#include <exception>

#include "app/form_style.h"
#include "job/hash_job.h"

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
  ShowErrorBox(nullptr, message);
}

void EndRunningJob() {
  if (CurrentJob) KeepRunning = false;
  while (CurrentJob) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  TMyThread::WaitForFreedThreads();
}
