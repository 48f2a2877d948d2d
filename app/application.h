#pragma once

#include <QApplication>
#include <QString>

// The application object. An exception that escapes an event handler is
// shown in an error box, and the program goes on. Qt's own texts (the open
// dialog's, the message boxes' buttons) are Chinese, as the windows' are,
// where the system has Qt's Chinese translations; the program's locale is
// Chinese whatever the system's.
class VeritondApplication : public QApplication {
  Q_OBJECT

 public:
  VeritondApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// Call inside a catch block: shows the exception being handled in an error
// box owned by the main window, if there is one, with the exception's
// message, or with none for a thrown object that is no std::exception.
void ShowCurrentException();

// Stops the running job, if any, and carries out its last steps here until it
// is over, so that no job outlives its window.
void EndRunningJob();
