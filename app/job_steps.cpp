// The main window's side of a hash job: starting it and carrying out its steps.
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <optional>

#include "app/main_window.h"

namespace {

const QString JobRunningState = QStringLiteral("正在计算：");

// One step on its way from the job to the window's thread. It lives on the
// job's stack and is touched only under the window's StepMutex, which exists
// before any job starts: thread checkers then see the job's writes before the
// step reads them. Qt's own hand-off synchronises inside Qt, out of their sight,
// so only the hand-off's address goes through Qt, as a void*: Qt's own code
// copies it, keeps the copy and frees it. Anything of ours that Qt carried,
// a functor's captures say, would be read on the window's thread before that
// thread could take the mutex.
struct StepHandOff {
  const std::function<void()>& step;
  bool done = false;
};

}  // namespace

void TForm1::StartHashJob() {
  // The marks belong to the values of the file before.
  Marks = {};
  ::StartHashJob(HashResults, *this);
}

void TForm1::CarryOut(const std::function<void()>& step) {
  // The job waits here until the step has run on the window's thread. The
  // window never waits for the job, so this cannot lock.
  StepHandOff handOff{step};
  std::unique_lock lock(StepMutex);
  emit StepHandedOver(&handOff, QPrivateSignal());
  StepRan.wait(lock, [&] { return handOff.done; });
}

void TForm1::RunStep(void* handOffAddress) {
  std::unique_lock lock(StepMutex);
  auto& handOff = *static_cast<StepHandOff*>(handOffAddress);
  const std::function<void()>& step = handOff.step;
  // Not held while the step runs: a step may run a nested event loop.
  lock.unlock();
  step();
  // Set under the lock: the job may return, and drop the hand-off, the moment
  // it sees done.
  lock.lock();
  handOff.done = true;
  StepRan.notify_all();
}

void TForm1::Begin(std::int32_t progressMaximum) {
  // QProgressBar shows a range of 0 to 0 as a busy animation, so a file of
  // less than one chunk gets a range of one step.
  ProgressBar1->setRange(0, std::max(progressMaximum, 1));
  ProgressBar1->setValue(0);
  BtnSelect->setEnabled(false);
  BtnQuit->setText(QStringLiteral("停止"));
  ResetResultList();
  setAcceptDrops(false);
  ShowFileState(JobRunningState);
  Speed.Start(progressMaximum);
}

void TForm1::Advance() {
  // The final read is one more than the maximum; the bar stays full for it.
  ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
  if (const std::optional<QString> speed = Speed.Advance()) {
    FileLabel->setText(FileLine(JobRunningState, QStringLiteral("  ") + *speed));
  }
}

void TForm1::Finished() {
  ShowIdle();
  Update();
  // The values are what was read; the label says they may be no state the
  // file was ever in.
  ShowFileState(HashResults.FileChanged ? QStringLiteral("读取期间文件被修改：")
                                        : QStringLiteral("文件："));
  CheckChecksumsBeside();
}

void TForm1::EndedEarly(const std::string& reason) {
  ShowIdle();
  ResetResultList();
  ShowFileState(reason.empty() ? QStringLiteral("已停止：") : QStringLiteral("读取失败："), reason);
}

void TForm1::NotOpened(const std::string& reason) {
  // The values on screen may be the last file's; they must not pass for this one's.
  ResetResultList();
  ShowFileState(QStringLiteral("无法打开："), reason);
}

void TForm1::ShowIdle() {
  ProgressBar1->setValue(0);
  BtnSelect->setEnabled(true);
  BtnQuit->setText(QStringLiteral("退出"));
  setAcceptDrops(true);
}

QString TForm1::FilePath() const {
  return QFile::decodeName(QByteArray::fromStdString(HashResults.FileName));
}

QString TForm1::FileLine(const QString& state, const QString& detail) const {
  const QFontMetrics metrics(FileLabel->font());
  const QString path = FilePath();
  const auto lineWithin = [&](int room) {
    return state + metrics.elidedText(path, Qt::ElideMiddle, room) + detail;
  };
  int room = FileLabel->width() - metrics.horizontalAdvance(state + detail);
  QString line = lineWithin(room);
  // Widths are rounded to whole pixels part by part, so the whole line can
  // come out wider than its parts add up to: shorten it until it fits.
  while (room > 0 && metrics.horizontalAdvance(line) > FileLabel->width())
    line = lineWithin(--room);
  return line;
}

void TForm1::ShowFileState(const QString& state, const std::string& reason) {
  const QString path = FilePath();
  SetAlarm(false);
  FileLabel->setText(FileLine(state, {}));
  const QString tip = reason.empty() ? path : path + u'\n' + QString::fromLocal8Bit(reason);
  // Made rich text here, escaped: a tip that merely looks like markup (a name
  // with "<b>" in it) would be taken for markup and not shown as typed.
  FileLabel->setToolTip(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
}
