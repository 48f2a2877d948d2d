#pragma once

#include <QIdentityProxyModel>

// The file dialogs' columns of sizes, types and dates in Chinese, whatever
// the system's language: "599 字节", "585.9 KB"; "文件夹", or the file type's
// Chinese name ("PNG 图像"); "2024/1/2 21:07". Qt's own words for these
// come from the system's language, and its Chinese catalogue lacks the
// type words.
class ChineseFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override;

  // "599 字节", "585.9 KB", "4.4 GB".
  static QString SizeText(qint64 bytes);
};
