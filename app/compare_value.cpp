// Comparing the values with those the user expects, taken from the clipboard.
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <string>

#include "app/checksum_verdict.h"
#include "app/main_window.h"
#include "app/verdict_banner.h"
#include "sums/expected_value.h"

void TForm1::N4Click() {
  const std::vector<ExpectedValue> values =
      ParseExpectedValues(QGuiApplication::clipboard()->text().toStdString());
  if (values.empty()) {
    PastedValues.reset();
    PasteMarks = {};
    Update();
    PasteBanner->Show(NoPastedValueText());
    PlaceBanners();
    return;
  }
  ChecksumFileSays pasted{{}, ChecksumFileRole::Chosen, {}};
  for (const ExpectedValue& value : values)
    pasted.Listed.Lines.push_back({ChecksumForm::Gnu, value.Candidates, value.Hex, {}});
  PastedValues = pasted;
  // A value that matches none of the computed ones may be of an algorithm
  // not computed yet: the file is read again for it, as for a checksum file.
  EngineSettings settings;
  if (!AlgorithmsToCompute(HashResults, OtherResults, {pasted}, settings).Empty()) {
    StartCheckingJob({ChosenList, pasted});
    return;
  }
  ShowPastedVerdict(pasted);
}

int TForm1::ListRowOf(int row) const {
  const auto& shown = HashResults.ShowFlags;
  if (!shown[static_cast<std::size_t>(row)]) return -1;
  return static_cast<int>(std::count(shown.begin(), shown.begin() + row, true));
}
