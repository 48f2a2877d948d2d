// Comparing the values with one the user expects, taken from the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QTableWidget>

#include <algorithm>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "job/value_match.h"
#include "sums/expected_value.h"

void TForm1::N4Click() {
  // trimmed() also drops the no-break and full-width blanks that text copied
  // from a web page brings along.
  const QString text = QGuiApplication::clipboard()->text().trimmed();
  const std::optional<std::string> hex = ParseExpectedValue(text.toStdString());
  const std::optional<Algorithm> matched =
      hex ? MatchingAlgorithm(HashResults, OtherValues{}, AlgorithmSet::Window(), *hex)
          : std::nullopt;
  // The rows stand in the table's order.
  const int matchedRow = matched ? static_cast<int>(IndexOf(*matched)) : -1;
  Marks = {};
  if (matched) Marks[IndexOf(*matched)] = RowMark::Match;
  Update();
  const int listRow = matchedRow < 0 ? -1 : ListRowOf(matchedRow);
  QString outcome;
  if (!hex) {
    outcome = QStringLiteral("剪贴板中没有有效的哈希值");
  } else if (matchedRow < 0) {
    outcome = QStringLiteral("不匹配：没有相同的哈希值");
  } else {
    const QString caption =
        QString::fromLatin1(ResultRows[static_cast<std::size_t>(matchedRow)].Caption);
    outcome = (listRow < 0 ? QStringLiteral("匹配：%1（该行已隐藏）") : QStringLiteral("匹配：%1"))
                  .arg(caption);
  }
  // The label goes on naming the file whose values were compared.
  ShowFileState(outcome + QStringLiteral(" — "));
  if (listRow >= 0) ListView1->selectRow(listRow);
}

int TForm1::ListRowOf(int row) const {
  const auto& shown = HashResults.ShowFlags;
  if (!shown[static_cast<std::size_t>(row)]) return -1;
  return static_cast<int>(std::count(shown.begin(), shown.begin() + row, true));
}
