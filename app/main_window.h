#pragma once

#include <QString>
#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "app/job_speed.h"
#include "app/match_mark.h"
#include "job/hash_job.h"
#include "job/hash_results.h"
#include "job/job_steps.h"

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
  // Compares the value on the clipboard with every row's, the hidden rows
  // included, and marks the row that matches.
  void N4Click();
  // Asks for a checksum file and checks the values against what it lists
  // for the file, as is done with those beside the file after every job.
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
  // state, then the path shortened in its middle, then detail, to fit FileLabel.
  QString FileLine(const QString& state, const QString& detail) const;
  // The label's text, and its tip: the whole path, then reason if any.
  void ShowFileState(const QString& state, const QString& reason = {});
  // Whether the file label says something that must not be overlooked.
  void SetAlarm(bool alarm);
  // Looks, off this thread, for what checksum files say about the file just
  // hashed, then marks the rows and says the verdict.
  void CheckChecksumsBeside();
  void ShowChecksumVerdict();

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
  TForm2* Form2 = nullptr;

  // How the last comparison, with the clipboard or with checksum files,
  // marked the rows; kept through rebuilds until the next job starts.
  RowMarks Marks{};
  JobSpeed Speed;
  // Guard the steps handed from the job to this thread; see CarryOut.
  std::mutex StepMutex;
  std::condition_variable StepRan;
  bool StepOnItsWay = false;
};

Q_DECLARE_METATYPE(JobStep)
