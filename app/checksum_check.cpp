// Checking the values against published checksum files: those beside the
// file, looked for after every job, and one the user chooses from the menu.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>

#include "app/checksum_lookup.h"
#include "app/checksum_verdict.h"
#include "app/main_window.h"
#include "app/readable_colour.h"

namespace {

using Found = std::vector<ChecksumFileSays>;

QString PathOf(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

QString NameOf(const std::string& path) { return QFileInfo(PathOf(path)).fileName(); }

// "SHA-256", or "SHA-1、RIPEMD-160"; a row the options hide says so, as the
// label is then the only place that shows its mark.
QString Captions(AlgorithmSet algorithms, const HashResults& results) {
  QStringList captions;
  for (const ResultRow& row : ResultRows) {
    if (!algorithms.Has(row.Id)) continue;
    QString caption = QString::fromLatin1(row.Caption);
    if (!results.ShowFlags[IndexOf(row.Id)]) caption += QStringLiteral("（该行已隐藏）");
    captions.append(caption);
  }
  return captions.join(u'、');
}

// file: the checksum file's name as the label shows it.
QString VerdictText(const ChecksumVerdict& verdict, const QString& file,
                    const HashResults& results) {
  switch (verdict.Said) {
    case ChecksumVerdict::Outcome::Mismatch:
      return QStringLiteral("%1 与 %2 不一致！").arg(Captions(verdict.Algorithms, results), file);
    case ChecksumVerdict::Outcome::Match:
      return QStringLiteral("%1 与 %2 一致").arg(Captions(verdict.Algorithms, results), file);
    case ChecksumVerdict::Outcome::LineUnreadable:
      return QStringLiteral("%1 中该文件的校验值无法读取").arg(file);
    case ChecksumVerdict::Outcome::FileUnreadable:
      return QStringLiteral("无法读取校验文件 %1").arg(file);
    case ChecksumVerdict::Outcome::NotListed:
      return QStringLiteral("%1 中没有该文件的校验值").arg(file);
    case ChecksumVerdict::Outcome::Silent:
      break;
  }
  return {};
}

}  // namespace

void TForm1::CreateChecksumCheck() {
  ChecksumDialog = new QFileDialog(this, QStringLiteral("请选择校验文件"));
  ChecksumDialog->setObjectName(QStringLiteral("ChecksumDialog"));
  ChecksumDialog->setAcceptMode(QFileDialog::AcceptOpen);
  ChecksumDialog->setFileMode(QFileDialog::ExistingFile);
  ChecksumDialog->setNameFilter(QStringLiteral("所有文件 (*)"));
  ChecksumDialog->setOption(QFileDialog::HideNameFilterDetails);
  ChecksumDialog->setOption(QFileDialog::DontUseNativeDialog);

  Lookup = new ChecksumLookup(this);
  Lookup->setObjectName(QStringLiteral("ChecksumLookup"));
  connect(Lookup, &ChecksumLookup::Done, this, &TForm1::ShowChecksumVerdict, Qt::QueuedConnection);
}

void TForm1::CheckChecksumsBeside() {
  Lookup->Start([path = HashResults.FileName] { return ChecksumsBeside(path); });
}

void TForm1::N5Click() {
  if (CurrentJob || !HashResults.HashDone) return;
  ChecksumDialog->setDirectory(QFileInfo(FilePath()).absolutePath());
  if (ChecksumDialog->exec() != QDialog::Accepted) return;
  const std::string chosen =
      QFile::encodeName(ChecksumDialog->selectedFiles().value(0)).toStdString();
  Lookup->Start(
      [chosen, path = HashResults.FileName] { return Found{ChosenChecksumFile(chosen, path)}; });
}

void TForm1::ShowChecksumVerdict() {
  // Nothing when the result was taken already, or a job started since the
  // lookup: its values are not the ones looked up for.
  const std::optional<Found> found = Lookup->Take();
  if (!found || CurrentJob || !HashResults.HashDone) return;
  const ChecksumVerdict verdict = JudgeChecksums(HashResults, *found);
  if (verdict.Said == ChecksumVerdict::Outcome::Silent) return;
  Marks = verdict.Marks;
  Update();
  const bool alarm = verdict.Said == ChecksumVerdict::Outcome::Mismatch;
  // Published names run long ("Fedora-Workstation-Live-x86_64-40-1.14-CHECKSUM"):
  // shortened in the middle, so that the verdict after it stays in sight.
  QFont font = FileLabel->font();
  font.setBold(alarm);
  const QString file = QFontMetrics(font).elidedText(NameOf(verdict.ChecksumFile), Qt::ElideMiddle,
                                                     FileLabel->width() / 2);
  const QString state = VerdictText(verdict, file, HashResults) + QStringLiteral(" — ");
  ShowFileState(state, QStringLiteral("校验文件：") + PathOf(verdict.ChecksumFile));
  if (alarm) {
    SetAlarm(true);
    // Bold letters take more room: the path is shortened anew.
    FileLabel->setText(FileLine(state, {}));
  }
  // The first marked row in sight, a mismatch before a match.
  for (const RowMark wanted : {RowMark::Mismatch, RowMark::Match}) {
    for (int row = 0; row < RowCount; ++row) {
      const int listRow = ListRowOf(row);
      if (Marks[static_cast<std::size_t>(row)] != wanted || listRow < 0) continue;
      ListView1->selectRow(listRow);
      return;
    }
  }
}

void TForm1::SetAlarm(bool alarm) {
  QFont font = FileLabel->font();
  font.setBold(alarm);
  FileLabel->setFont(font);
  if (!alarm) {
    FileLabel->setPalette(QPalette());  // the window's own colours again
    return;
  }
  QPalette colours = FileLabel->palette();
  colours.setColor(FileLabel->foregroundRole(),
                   ReadableColour(palette().color(backgroundRole()),
                                  {QColor(0xB0, 0x00, 0x20), palette().color(foregroundRole())}));
  FileLabel->setPalette(colours);
}
