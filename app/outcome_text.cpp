#include "app/outcome_text.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// The reasons the window meets, each said one way.
enum class Reason {
  Missing,
  NoPermission,
  Directory,
  NotRegularFile,
  ReadError,
  ChangedWhileRead,
  OutOfMemory,
  Other
};

struct ReasonText {
  Reason Of;
  const char* Text;  // %1: the system's error number and name
};

constexpr ReasonText ReasonTexts[] = {
    {Reason::Missing, "文件不存在"},
    {Reason::NoPermission, "没有读取权限"},
    {Reason::Directory, "这是文件夹，不是文件"},
    {Reason::NotRegularFile, "不是普通文件"},
    {Reason::ReadError, "读取出错，系统错误 %1"},
    {Reason::ChangedWhileRead, "哈希值按读到的内容计算，可能与文件现在的内容不同"},
    {Reason::OutOfMemory, "内存不足"},
    {Reason::Other, "系统错误 %1"},
};
// Each reason stands at its own index.
static_assert([] {
  for (std::size_t i = 0; i < std::size(ReasonTexts); ++i) {
    if (static_cast<std::size_t>(ReasonTexts[i].Of) != i) return false;
  }
  return std::size(ReasonTexts) == static_cast<std::size_t>(Reason::Other) + 1;
}());

Reason ReasonOf(const TaskFailure& failure) {
  if (failure.At == FailedAt::Read) return Reason::ReadError;
  switch (failure.Cause) {
    case FailureCause::NotRegularFile:
      return Reason::NotRegularFile;
    case FailureCause::OutOfMemory:
      return Reason::OutOfMemory;
    case FailureCause::System:
      break;
  }
  switch (failure.Errno) {
    case ENOENT:
    case ENOTDIR:  // a folder on the way is a file: no such file there either
      return Reason::Missing;
    case EACCES:
    case EPERM:
      return Reason::NoPermission;
    case EISDIR:
      return Reason::Directory;
    case ENOMEM:
      return Reason::OutOfMemory;
    default:
      return Reason::Other;
  }
}

// "5（EIO）": the number, and the name a search finds it by.
QString SystemError(int number) {
  const char* name = ::strerrorname_np(number);
  return name == nullptr ? QString::number(number)
                         : QStringLiteral("%1（%2）").arg(number).arg(QLatin1String(name));
}

QString Said(Reason reason, int number = 0) {
  const QString text = QString::fromUtf8(ReasonTexts[static_cast<std::size_t>(reason)].Text);
  return text.contains(u"%1") ? text.arg(SystemError(number)) : text;
}

}  // namespace

OutcomeText TextOf(const TaskOutcome& outcome) {
  switch (outcome.What) {
    case TaskOutcome::Kind::Hashed:
      return {QStringLiteral("文件："), {}};
    case TaskOutcome::Kind::ChangedWhileRead:
      return {QStringLiteral("读取期间文件被修改："), Said(Reason::ChangedWhileRead)};
    case TaskOutcome::Kind::Stopped:
      return {QStringLiteral("已停止："), {}};
    case TaskOutcome::Kind::Failed:
      break;
  }
  const TaskFailure& failure = outcome.Failure;
  return {
      failure.At == FailedAt::Open ? QStringLiteral("无法打开：") : QStringLiteral("读取失败："),
      Said(ReasonOf(failure), failure.Errno)};
}
