// The main window's side of a hash job: starting it and carrying out its steps.
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <optional>

#include "app/main_window.h"
#include "app/outcome_text.h"
#include "app/verdict_banner.h"

namespace {

const QString JobRunningState = QStringLiteral("正在计算：");

}  // namespace

void TForm1::StartHashJob() {
  // The values pasted were for the file before.
  PastedValues.reset();
  StartCheckingJob({});
}

void TForm1::StartCheckingJob(JobChecks checks) {
  // The marks and verdicts belong to the values before.
  ListMarks = {};
  PasteMarks = {};
  ListBanner->hide();
  PasteBanner->hide();
  ChosenList = checks.ChosenList;
  OtherResults.Clear();
  ::StartHashJob(HashResults,
                 std::make_unique<CheckingJob>(HashResults, static_cast<JobSteps&>(*this),
                                               OtherResults, std::move(checks), *Lookup));
}

// The job waits here until its step has run on the window's thread. The
// window never waits for the job, so this cannot lock; and one job runs at a
// time, waiting for each step, so one step at a time is on its way.
//
// The step goes through Qt as a copy that Qt makes here, under StepMutex, and
// RunStep reads it only once it holds StepMutex too. Qt's own hand-off
// synchronises inside Qt, out of thread checkers' sight; the mutex, which
// exists before any job starts, lets them see this thread's writes before the
// window's thread reads them.
void TForm1::CarryOut(const JobStep& step) {
  std::unique_lock lock(StepMutex);
  StepOnItsWay = true;
  emit StepHandedOver(step, QPrivateSignal());
  StepRan.wait(lock, [this] { return !StepOnItsWay; });
}

void TForm1::RunStep(const JobStep& handedOver) {
  std::unique_lock lock(StepMutex);
  const JobStep step = handedOver;
  // Not held while the step runs: a step may run a nested event loop.
  lock.unlock();
  Take(step);
  lock.lock();
  StepOnItsWay = false;
  StepRan.notify_all();
}

void TForm1::Begin(std::uint64_t fileSize) {
  // One step of the bar per chunk. QProgressBar shows a range of 0 to 0 as a
  // busy animation, so a file of less than one chunk gets a range of one step.
  const std::uint64_t chunks =
      std::min<std::uint64_t>(fileSize / ChunkSize, std::numeric_limits<int>::max());
  ProgressBar1->setRange(0, std::max(static_cast<int>(chunks), 1));
  ProgressBar1->setValue(0);
  BtnSelect->setEnabled(false);
  BtnQuit->setText(QStringLiteral("停止"));
  ResetResultList();
  setAcceptDrops(false);
  ShowFileState(JobRunningState);
  Speed.Start(fileSize);
}

void TForm1::Advance(std::uint64_t bytesDone) {
  // The final read is one more than the maximum; the bar stays full for it.
  ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
  if (const std::optional<QString> speed = Speed.Advance(bytesDone)) {
    FileLabel->setText(FileLine(JobRunningState, QStringLiteral("  ") + *speed));
  }
}

void TForm1::End(const TaskOutcome& outcome) {
  // A file that could not be opened never made the window busy.
  if (!(outcome.What == TaskOutcome::Kind::Failed && outcome.Failure.At == FailedAt::Open)) {
    ShowIdle();
  }
  // Without values of its own, the list must not keep the last file's as if
  // they were this one's.
  if (outcome.HasValues()) {
    Update();
  } else {
    ResetResultList();
  }
  const OutcomeText text = TextOf(outcome);
  ShowFileState(text.State, text.Reason);
  // Values that may be of no state the file was ever in: the label says so,
  // and a verdict on them would mislead either way.
  const std::optional<FoundChecks> found = Lookup->Take();
  if (outcome.What != TaskOutcome::Kind::Hashed || !found) return;
  ShowListVerdict(found->Lists);
  if (found->Pasted) ShowPastedVerdict(*found->Pasted);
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
  // The name whole, and the folder before it shortened; a name too long for
  // the room is shortened in its own middle, after "…/".
  const qsizetype slash = path.lastIndexOf(u'/') + 1;
  const QString folder = path.left(slash), name = path.mid(slash);
  const QString cutFolder = QStringLiteral("…/");
  const auto lineWithin = [&](int room) {
    if (metrics.horizontalAdvance(path) <= room) return state + path + detail;
    const int nameWidth = metrics.horizontalAdvance(name);
    if (nameWidth + metrics.horizontalAdvance(cutFolder) >= room) {
      return state + cutFolder +
             metrics.elidedText(name, Qt::ElideMiddle,
                                room - metrics.horizontalAdvance(cutFolder)) +
             detail;
    }
    return state + metrics.elidedText(folder, Qt::ElideMiddle, room - nameWidth) + name + detail;
  };
  int room = FileLabel->width() - metrics.horizontalAdvance(state + detail);
  QString line = lineWithin(room);
  // Widths are rounded to whole pixels part by part, so the whole line can
  // come out wider than its parts add up to: shorten it until it fits.
  while (room > 0 && metrics.horizontalAdvance(line) > FileLabel->width())
    line = lineWithin(--room);
  return line;
}

void TForm1::ShowFileState(const QString& state, const QString& reason) {
  const QString path = FilePath();
  FileLabel->setText(FileLine(state, {}));
  const QString tip = reason.isEmpty() ? path : path + u'\n' + reason;
  // Made rich text here, escaped: a tip that merely looks like markup (a name
  // with "<b>" in it) would be taken for markup and not shown as typed.
  FileLabel->setToolTip(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
}
