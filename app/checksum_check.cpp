// Checking the values against published checksum files and pasted values:
// the files beside the file, looked at as each job starts, one the user
// chooses from the menu, and the clipboard's values; the rows marked and
// the verdicts told.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QTableWidget>

#include "app/checksum_lookup.h"
#include "app/checksum_verdict.h"
#include "app/main_window.h"
#include "app/open_dialog.h"
#include "app/verdict_banner.h"

void TForm1::CreateChecksumCheck() {
  ChecksumDialog = NewFileDialog(this, QStringLiteral("请选择校验文件"),
                                 QStringLiteral("ChecksumDialog"), QFileDialog::ExistingFile);

  Lookup = new ChecksumLookup(this);
  Lookup->setObjectName(QStringLiteral("ChecksumLookup"));
  connect(Lookup, &ChecksumLookup::Done, this, &TForm1::TakeChosenList, Qt::QueuedConnection);

  ListBanner = new VerdictBanner(this);
  ListBanner->setObjectName(QStringLiteral("ListBanner"));
  PasteBanner = new VerdictBanner(this);
  PasteBanner->setObjectName(QStringLiteral("PasteBanner"));
}

void TForm1::N5Click() {
  if (CurrentJob || !HashResults.HashDone) return;
  ChecksumDialog->setDirectory(QFileInfo(FilePath()).absolutePath());
  const QString name = AskFileName(*ChecksumDialog);
  if (name.isEmpty()) return;
  const std::string chosen = QFile::encodeName(name).toStdString();
  Lookup->Start([chosen, path = HashResults.FileName] {
    return FoundChecks{{ChosenChecksumFile(chosen, path)}, std::nullopt};
  });
}

void TForm1::TakeChosenList() {
  // Nothing when the result was taken already, or a job started since the
  // lookup: its values are not the ones looked up for.
  const std::optional<FoundChecks> found = Lookup->Take();
  if (!found || CurrentJob || !HashResults.HashDone) return;
  EngineSettings settings;
  if (!AlgorithmsToCompute(HashResults, OtherResults, found->Lists, settings).Empty()) {
    StartCheckingJob({found->Lists.front().Path, PastedValues});
    return;
  }
  ChosenList = found->Lists.front().Path;
  ShowListVerdict(found->Lists);
}

void TForm1::ShowListVerdict(const std::vector<ChecksumFileSays>& lists) {
  const ChecksumVerdict verdict = JudgeChecksums(HashResults, OtherResults, lists);
  ListMarks = verdict.Marks;
  Update();
  if (verdict.Said == ChecksumVerdict::Outcome::Silent) {
    ListBanner->hide();
  } else {
    ListBanner->Show(ChecksumVerdictText(verdict, HashResults));
  }
  PlaceBanners();
  SelectFirstMarked(ListMarks);
}

void TForm1::ShowPastedVerdict(const ChecksumFileSays& pasted) {
  const ChecksumVerdict verdict = JudgeChecksums(HashResults, OtherResults, {pasted});
  PasteMarks = verdict.Marks;
  Update();
  PasteBanner->Show(PastedVerdictText(verdict, HashResults));
  PlaceBanners();
  SelectFirstMarked(PasteMarks);
}

void TForm1::PlaceBanners() {
  const QRect slot = ProgressBar1->geometry();
  constexpr int Gap = 8;
  const bool both = ListBanner->isVisible() && PasteBanner->isVisible();
  const int half = (slot.width() - Gap) / 2;
  ListBanner->setGeometry(both ? slot.adjusted(0, 0, -(slot.width() - half), 0) : slot);
  PasteBanner->setGeometry(both ? slot.adjusted(slot.width() - half, 0, 0, 0) : slot);
}

void TForm1::SelectFirstMarked(const RowMarks& marks) {
  for (const RowMark wanted : {RowMark::Mismatch, RowMark::Match}) {
    for (int row = 0; row < RowCount; ++row) {
      const int listRow = ListRowOf(row);
      if (marks[static_cast<std::size_t>(row)] != wanted || listRow < 0) continue;
      ListView1->selectRow(listRow);
      return;
    }
  }
}
