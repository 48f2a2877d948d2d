// Comparing the values with one the user expects, taken from the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "job/expected_value.h"

void TForm1::N4Click() {
  // trimmed() also drops the no-break and full-width blanks that text copied
  // from a web page brings along.
  const QString text = QGuiApplication::clipboard()->text().trimmed();
  const std::optional<std::string> hex = ParseExpectedValue(text.toStdString());
  MatchedRow = hex ? FindMatchingRow(HashResults, *hex) : -1;
  Update();
  if (!hex) {
    FileLabel->setText(QStringLiteral("剪贴板中没有有效的哈希值"));
    return;
  }
  if (MatchedRow < 0) {
    FileLabel->setText(QStringLiteral("不匹配：没有相同的哈希值"));
    return;
  }
  const QString caption =
      QString::fromLatin1(ResultRows[static_cast<std::size_t>(MatchedRow)].Caption);
  const int listRow = ListRowOf(MatchedRow);
  if (listRow < 0) {
    FileLabel->setText(QStringLiteral("匹配：%1（该行已隐藏）").arg(caption));
    return;
  }
  FileLabel->setText(QStringLiteral("匹配：%1").arg(caption));
  ListView1->selectRow(listRow);
}

int TForm1::ListRowOf(int row) const {
  const auto& shown = HashResults.ShowFlags;
  if (!shown[static_cast<std::size_t>(row)]) return -1;
  return static_cast<int>(std::count(shown.begin(), shown.begin() + row, true));
}
