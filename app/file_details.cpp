#include "app/file_details.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

#include <array>

namespace {

// The columns of a file system model.
enum Column { Name, Size, Type, Modified };

}  // namespace

QString ChineseFileDetails::SizeText(qint64 bytes) {
  constexpr qint64 Unit = 1024;
  if (bytes < Unit) return QStringLiteral("%1 字节").arg(bytes);
  constexpr std::array<const char*, 6> Units = {"KB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes) / Unit;
  std::size_t unit = 0;
  while (value >= Unit && unit + 1 < Units.size()) {
    value /= Unit;
    ++unit;
  }
  return QLocale().toString(value, 'f', 1) + u' ' + QLatin1String(Units[unit]);
}

QVariant ChineseFileDetails::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (files == nullptr || role != Qt::DisplayRole || index.column() == Name)
    return QIdentityProxyModel::data(index, role);
  const QModelIndex source = mapToSource(index);
  const QFileInfo info = files->fileInfo(source);
  switch (index.column()) {
    case Size:
      return info.isFile() ? SizeText(files->size(source)) : QString();
    case Type:
      // A file's is the name of its file type, in the program's language.
      if (info.isRoot()) return QStringLiteral("驱动器");
      if (info.isDir()) return QStringLiteral("文件夹");
      if (info.isFile()) return QIdentityProxyModel::data(index, role);
      return info.isSymLink() ? QStringLiteral("快捷方式") : QStringLiteral("未知");
    case Modified:
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
      return QIdentityProxyModel::data(index, role);
  }
}
