#include "app/application.h"
#include "app/main_window.h"

namespace {

void RunMainWindow() {
  TForm1 form1;
  form1.show();
  // `veritond FILE`, as a file manager's "Open with" runs it. Qt has taken
  // its own options out already.
  form1.OpenFiles(QCoreApplication::arguments().mid(1));
  QApplication::exec();
  // The loop can end while a job runs (the desktop session ends, say); the
  // job's last steps need this thread and the window.
  EndRunningJob();
}

}  // namespace

int main(int argc, char* argv[]) {
  VeritondApplication application(argc, argv);
  try {
    RunMainWindow();
  } catch (...) {
    ShowCurrentException();
  }
  return 0;
}
