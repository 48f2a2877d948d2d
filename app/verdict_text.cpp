#include "app/verdict_text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// More algorithms than this are summed up: "MD5 等 4 种算法".
constexpr qsizetype MostNamed = 2;

QString PathOf(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// "SHA-256", or "SHA-1、RIPEMD-160"; a row the options hide says so, as the
// verdict is then the only place that shows its mark.
QStringList Captions(AlgorithmSet algorithms, const HashResults& results) {
  QStringList captions;
  for (const AlgorithmInfo& info : Algorithms) {
    if (!algorithms.Has(info.Id)) continue;
    QString caption = QString::fromLatin1(info.Caption.data(), qsizetype(info.Caption.size()));
    if (info.InWindow && !results.ShowFlags[IndexOf(info.Id)])
      caption += QStringLiteral("（该行已隐藏）");
    captions.append(caption);
  }
  return captions;
}

QString Summed(const QStringList& captions) {
  if (captions.size() <= MostNamed) return captions.join(u'、');
  return QStringLiteral("%1 等 %2 种算法").arg(captions.first()).arg(captions.size());
}

QString Names(const std::vector<std::string>& names) {
  QStringList said;
  for (const std::string& name : names) said.append(QString::fromStdString(name).toUpper());
  return said.join(u'、');
}

// The verdict of values from source, a checksum file's name or the
// clipboard's; fileTip: the checksum file's path for the tip, if any.
VerdictText TextOf(const ChecksumVerdict& verdict, const HashResults& results,
                   const QString& source, const QString& fileTip) {
  const QStringList captions = Captions(verdict.Algorithms, results);
  VerdictText text;
  text.Source = source;
  switch (verdict.Said) {
    case ChecksumVerdict::Outcome::Mismatch:
      text.Mark = RowMark::Mismatch;
      text.Word = QStringLiteral("不一致！");
      text.Before = Summed(captions) + QStringLiteral(" 与 ");
      break;
    case ChecksumVerdict::Outcome::Match:
      text.Mark = RowMark::Match;
      text.Word = QStringLiteral("一致：");
      text.Before = Summed(captions) + QStringLiteral(" 与 ");
      break;
    case ChecksumVerdict::Outcome::Uncheckable:
      text.Word = QStringLiteral("无法核对：");
      text.After = QStringLiteral(" 用 %1 算法，本窗口不能计算").arg(Names(verdict.Unchecked));
      break;
    case ChecksumVerdict::Outcome::LineUnreadable:
      text.Word = QStringLiteral("无法读取：");
      text.After = QStringLiteral(" 中该文件的校验值");
      break;
    case ChecksumVerdict::Outcome::FileUnreadable:
      text.Word = QStringLiteral("无法读取：");
      text.Before = QStringLiteral("校验文件 ");
      break;
    case ChecksumVerdict::Outcome::NotListed:
      text.Word = QStringLiteral("未列出：");
      text.After = QStringLiteral(" 中没有该文件的校验值");
      break;
    case ChecksumVerdict::Outcome::Silent:
      return {};
  }
  // The whole: every algorithm named, those left unchecked too.
  QString whole = text.Word + captions.join(u'、');
  if (!captions.isEmpty()) whole += QStringLiteral(" 与 ");
  whole += (captions.isEmpty() ? text.Before : QString()) + source + text.After;
  if (verdict.Said == ChecksumVerdict::Outcome::Match && !verdict.Unchecked.empty())
    whole += QStringLiteral("\n未核对：%1（本窗口不能计算）").arg(Names(verdict.Unchecked));
  if (!fileTip.isEmpty()) whole += QStringLiteral("\n校验文件：") + fileTip;
  text.Tip = whole;
  return text;
}

}  // namespace

VerdictText ChecksumVerdictText(const ChecksumVerdict& verdict, const HashResults& results) {
  const QString path = PathOf(verdict.ChecksumFile);
  return TextOf(verdict, results, QFileInfo(path).fileName(), path);
}

VerdictText PastedVerdictText(const ChecksumVerdict& verdict, const HashResults& results) {
  return TextOf(verdict, results, QStringLiteral("剪贴板中的值"), {});
}

VerdictText NoPastedValueText() {
  VerdictText text;
  text.Source = QStringLiteral("剪贴板中没有有效的哈希值");
  text.Tip = text.Source;
  return text;
}
