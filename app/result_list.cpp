// The result list of the main window: its rows and the tips of its algorithms.
#include <QAction>
#include <QHelpEvent>
#include <QScreen>
#include <QTableWidget>
#include <QToolTip>

#include "app/main_window.h"
#include "app/match_mark.h"
#include "app/value_tip.h"

namespace {

// The caption cell's note of which row of ResultRows it shows.
constexpr int ResultRowRole = Qt::UserRole;
static_assert(ResultRowRole != MatchMarkRole);

// What each row's tip says after its name; the window has rows for its
// own algorithms alone.
QString Description(Algorithm algorithm) {
  const std::uint32_t bits = InfoOf(algorithm).Length.Default * 8;
  switch (algorithm) {
    case Algorithm::Crc32:
      return QStringLiteral("%1位的循环冗余校验算法(CRC)。").arg(bits);
    case Algorithm::Md5:
      return QStringLiteral(
          "信息摘要算法，由Ronald Rivest设计的专门用于加密处理的被广泛使用的HASH函数。");
    case Algorithm::Sha1:
    case Algorithm::Sha224:
    case Algorithm::Sha256:
    case Algorithm::Sha384:
    case Algorithm::Sha512:
      return QStringLiteral("标准的安全校验算法，产生一组%1位摘要。").arg(bits);
    case Algorithm::Ripemd160:
      return QStringLiteral(
                 "信息摘要算法，由Hans Dobbertin、Antoon Bosselaers和Bart "
                 "Preneel设计，产生一组%1位摘要。")
          .arg(bits);
    case Algorithm::Whirlpool:
      return QStringLiteral("产生一组%1位摘要，目前没有已知的漏洞。").arg(bits);
    default:
      return {};
  }
}

QTableWidgetItem* NewCell(const QString& text) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return cell;
}

}  // namespace

void TForm1::ResetResultList() { RebuildResultList(false); }

void TForm1::Update() { RebuildResultList(true); }

// Replaces every row, so no row is selected afterwards.
void TForm1::RebuildResultList(bool withValues) {
  ListView1->setRowCount(0);
  for (int row = 0; row < RowCount; ++row) {
    const auto index = static_cast<std::size_t>(row);
    if (!HashResults.ShowFlags[index]) continue;
    const QString value = withValues
                              ? QString::fromLatin1(RowValueText(HashResults, ResultRows[index].Id,
                                                                 ShownCase(HashResults)))
                              : QString();
    QTableWidgetItem* caption = NewCell(QString::fromLatin1(ResultRows[index].Caption));
    caption->setData(ResultRowRole, row);
    QTableWidgetItem* valueCell = NewCell(value);
    if (!value.isEmpty()) MarkRow(*caption, *valueCell, Marks[index]);
    const int at = ListView1->rowCount();
    ListView1->insertRow(at);
    ListView1->setItem(at, 0, caption);
    ListView1->setItem(at, 1, valueCell);
  }
  // There is something to compare with only while values are shown.
  for (QAction* compare : {N4, N5}) compare->setEnabled(withValues && HashResults.HashDone);
}

void TForm1::ListView1InfoTip(QObject*, const QTableWidgetItem* Item, QString& InfoTip) {
  const QVariant row = Item->data(ResultRowRole);
  if (!row.isValid()) return;
  const ResultRow& shown = ResultRows[row.value<std::size_t>()];
  InfoTip = QString::fromLatin1(shown.Caption) + u' ' + Description(shown.Id);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ListView1->viewport() || event->type() != QEvent::ToolTip) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* help = static_cast<QHelpEvent*>(event);
  QString tip;
  const int row = ListView1->rowAt(help->pos().y());
  if (const QTableWidgetItem* caption = ListView1->item(row, 0)) {
    ListView1InfoTip(ListView1, caption, tip);
    // The whole value too: the list shows the long ones only in part.
    if (!tip.isEmpty()) {
      tip = ValueTip(tip, ListView1->item(row, 1)->text(),
                     ListView1->screen()->availableGeometry().width());
    }
  }
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), tip, ListView1->viewport());
  }
  return true;
}
