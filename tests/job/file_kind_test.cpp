// Telling what a path is, with links followed or not: a tree walk and
// --ignore-missing depend on the difference.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "job/file_kind.h"
#include "job_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(KindOfPath, TellsEachKindWithLinksFollowedOrNot) {
  jobtest::TempDir dir;
  const std::string file = dir.Write("file", oracle::FromText("x"));
  fs::create_directory(dir.Path("folder"));
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("file", dir.Path("link-to-file"));
  fs::create_directory_symlink("folder", dir.Path("link-to-folder"));
  fs::create_symlink("missing", dir.Path("dangling"));

  const struct {
    std::string path;
    PathKind followed, notFollowed;
  } cases[] = {
      {file, {FileKind::Regular}, {FileKind::Regular}},
      {dir.Path("folder"), {FileKind::Directory}, {FileKind::Directory}},
      {dir.Path("fifo"), {FileKind::Other}, {FileKind::Other}},
      {"/dev/null", {FileKind::Other}, {FileKind::Other}},
      {dir.Path("link-to-file"), {FileKind::Regular}, {FileKind::SymbolicLink}},
      {dir.Path("link-to-folder"), {FileKind::Directory}, {FileKind::SymbolicLink}},
      {dir.Path("dangling"), {FileKind::Other, ENOENT}, {FileKind::SymbolicLink}},
      {dir.Path("missing"), {FileKind::Other, ENOENT}, {FileKind::Other, ENOENT}},
      {file + "/below", {FileKind::Other, ENOTDIR}, {FileKind::Other, ENOTDIR}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (const auto& [links, expected] :
         {std::pair{Links::Followed, c.followed}, std::pair{Links::NotFollowed, c.notFollowed}}) {
      const PathKind kind = KindOfPath(c.path, links);
      EXPECT_EQ(kind.Error, expected.Error);
      if (expected.Error == 0) {
        EXPECT_TRUE(kind.Is(expected.Kind));
      }
      EXPECT_EQ(kind.Missing(), expected.Error == ENOENT);
    }
  }
}

}  // namespace
