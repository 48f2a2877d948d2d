#pragma once

#include <QString>
#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/checking_job.h"
#include "app/job_speed.h"
#include "app/match_mark.h"
#include "job/hash_job.h"
#include "job/hash_results.h"
#include "job/job_steps.h"
#include "job/other_values.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class LinkLabel;
class TForm2;
class ChecksumLookup;
class VerdictBanner;

// The main window: picks or takes one dropped file, runs a hash job for it,
// and shows the values in the result list. Controls carry their names as
// object names.
class TForm1 : public QWidget, private JobSteps {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The last job's values and the display settings; lives as long as the window.
  ::HashResults HashResults;
  // The values of the algorithms beyond the rows that the checksum files
  // asked for, written by the job like HashResults' and read while HashDone.
  OtherValues OtherResults;

  // Starts a job for HashResults.FileName. Call only while no job runs.
  void StartHashJob();
  // Files named on the command line, or dropped: one is hashed as if chosen
  // in the open dialog, more than one is refused with a message; nothing
  // happens while a job runs.
  void OpenFiles(const QStringList& fileNames);
  // Rebuild the result list from HashResults: names with empty values, or
  // names with values while HashDone is true. Update is not QWidget::update,
  // which only repaints.
  void ResetResultList();
  void Update();

  void BtnSelectClick();
  void BtnQuitClick();
  void CheckBox1Click();
  void LinkLabel1Click();
  void LinkLabel2Click();
  // The tip of the algorithm whose caption item is Item; InfoTip stays as it
  // came for an item that is no row's caption.
  void ListView1InfoTip(QObject* Sender, const QTableWidgetItem* Item, QString& InfoTip);
  void PopupMenu1Popup();
  void N1Click();
  void N2Click();
  void N3Click();
  // Compares the values on the clipboard with the file's, the hidden rows'
  // included, marks the rows and says the verdict beside the checksum
  // files'.
  void N4Click();
  // Asks for a checksum file and checks the values against what it lists
  // for the file, as is done with those beside the file as each job starts.
  void N5Click();

 signals:
  // Carries a copy of a job's step to this window's thread; see CarryOut.
  void StepHandedOver(const JobStep& step, QPrivateSignal);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreatePopupMenu1();
  void CreateChecksumCheck();
  void SetTabOrder();
  void PickTextColours();
  void FormCreate();
  void FormCloseQuery(QObject* Sender, bool& CanClose);
  void WMDropFiles(const QStringList& fileNames);
  void ChooseFile(const QString& fileName);
  void RebuildResultList(bool withValues);
  QString RowText(int row) const;
  // Where row (of ResultRows) is in the list, or -1 while it is hidden.
  int ListRowOf(int row) const;
  void ShowIdle();
  QString FilePath() const;
  // state, then the path, its folder shortened in its middle where needed
  // and its name kept whole, then detail, to fit FileLabel.
  QString FileLine(const QString& state, const QString& detail) const;
  // The label's text, and its tip: the whole path, then reason if any.
  void ShowFileState(const QString& state, const QString& reason = {});
  // Starts a job for HashResults.FileName that checks the values against
  // checks once it has them, computing what they need.
  void StartCheckingJob(JobChecks checks);
  // Takes what a chosen checksum file says, read off this thread, and
  // tells it, or has a job compute what it needs first.
  void TakeChosenList();
  // Marks the rows and tells the verdict of the checksum files, or of the
  // values pasted.
  void ShowListVerdict(const std::vector<ChecksumFileSays>& lists);
  void ShowPastedVerdict(const ChecksumFileSays& pasted);
  // The verdicts where the idle progress bar is, side by side when both show.
  void PlaceBanners();
  // Selects the first row in sight that marks mark, a mismatch before a match.
  void SelectFirstMarked(const RowMarks& marks);

  // The job's steps, carried out on this window's thread.
  void Begin(std::uint64_t fileSize) override;
  void Advance(std::uint64_t bytesDone) override;
  void End(const TaskOutcome& outcome) override;
  void CarryOut(const JobStep& step) override;
  // Takes the step that CarryOut handed over, on this window's thread.
  void RunStep(const JobStep& handedOver);

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* BtnSelect = nullptr;
  QTableWidget* ListView1 = nullptr;
  LinkLabel* LinkLabel1 = nullptr;
  QPushButton* BtnQuit = nullptr;
  LinkLabel* LinkLabel2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  // Which file the list's values belong to, and how its job ended.
  QLabel* FileLabel = nullptr;
  // Kept for the window's lifetime, so each use starts from the last name.
  QFileDialog* OpenDialog1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* N3 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N4 = nullptr;
  QAction* N5 = nullptr;
  QFileDialog* ChecksumDialog = nullptr;
  ChecksumLookup* Lookup = nullptr;
  // The checksum files' verdict, and the clipboard's.
  VerdictBanner* ListBanner = nullptr;
  VerdictBanner* PasteBanner = nullptr;
  TForm2* Form2 = nullptr;

  // How the checksum files, and the values pasted, marked the rows; kept
  // through rebuilds until the next job starts.
  RowMarks ListMarks{};
  RowMarks PasteMarks{};
  // What the values shown were checked against: the checksum file chosen
  // (none: those beside the file), and the values pasted last, which a job
  // that computes more for a comparison checks again.
  std::optional<std::string> ChosenList;
  std::optional<ChecksumFileSays> PastedValues;
  JobSpeed Speed;
  // Guard the steps handed from the job to this thread; see CarryOut.
  std::mutex StepMutex;
  std::condition_variable StepRan;
  bool StepOnItsWay = false;
};

Q_DECLARE_METATYPE(JobStep)
