// Hashing trees: the walk's order, links that would lead it in circles, and
// entries that vanish under it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/command_line.h"
#include "cli/tree_walk.h"
#include "cli_fixture.h"

namespace {

using clitest::CliTest;
using testing::ElementsAre;
namespace fs = std::filesystem;

// A small tree in dir, made anew for each test, with a walk that records paths and complaints
// separately.
class TreeTest : public CliTest {
 protected:
  // root/b, root/a/y, root/a/x, root/c/deep/z, and a link back up in root/a.
  void SetUp() override {
    root = dir.Path("root");
    fs::create_directories(root + "/a");
    fs::create_directories(root + "/c/deep");
    for (const char* file : {"b", "a/y", "a/x", "c/deep/z"})
      jobtest::TempDir::WriteAt(root + "/" + file, oracle::FromText(file));
    // Leads from root/a to root, so following it would go round through a/up/a/up.
    fs::create_directory_symlink("..", root + "/a/up");
    // The target is taken from root/a, so this is root/b under a second name.
    fs::create_symlink("../b", root + "/a/link-to-b");
  }

  // Walks to the end and returns the paths in the order they came. midway runs once, right after
  // the first path, to change the tree under a walk already begun.
  std::vector<std::string> Walk(const std::string& from, const std::function<void()>& midway = {}) {
    std::vector<std::string> paths;
    TreeWalk walk(from, [&](const std::string& path, const std::string& reason) {
      reported.push_back(path + ": " + reason);
    });
    while (std::optional<std::string> path = walk.Next()) {
      paths.push_back(*path);
      if (paths.size() == 1 && midway) midway();
    }
    return paths;
  }

  std::string root;
  std::vector<std::string> reported;
};

TEST_F(TreeTest, FilesComeInNameOrderAndLinksToDirectoriesAreNotFollowed) {
  // The files were made as b, a/y, a/x, so this order is not that of their creation. A folder's
  // files come at the folder's own place: those of a before b. The link "up" is passed over
  // without a report.
  EXPECT_THAT(Walk(root), ElementsAre(root + "/a/link-to-b", root + "/a/x", root + "/a/y",
                                      root + "/b", root + "/c/deep/z"));
  // A slash at the end of the start must not be doubled in the paths.
  EXPECT_THAT(Walk(root + "/"), ElementsAre(root + "/a/link-to-b", root + "/a/x", root + "/a/y",
                                            root + "/b", root + "/c/deep/z"));
  EXPECT_THAT(reported, ElementsAre());
}

TEST_F(TreeTest, EntriesThatVanishOrCannotBeReadAreReportedAndTheWalkGoesOn) {
  fs::create_symlink("nowhere", root + "/dangling");
  // By the first path, root/a/link-to-b, the folder a has been listed but c not yet entered. So
  // a/y still comes though it is gone, while c is reported.
  const auto paths = Walk(root, [&] {
    fs::remove(root + "/a/y");
    fs::remove_all(root + "/c");
  });
  // A regular file is taken as its directory lists it, with no stat: a
  // vanished one is for its open to tell.
  EXPECT_THAT(paths, ElementsAre(root + "/a/link-to-b", root + "/a/x", root + "/a/y", root + "/b"));
  EXPECT_THAT(reported, ElementsAre(root + "/c: No such file or directory",
                                    root + "/dangling: No such file or directory"));
}

TEST_F(TreeTest, RecursiveHashesTheTreeAndReportsWhatItCouldNotRead) {
  fs::create_symlink("nowhere", root + "/dangling");
  // One bad entry and one missing argument change the exit code but do not stop the good files
  // from being hashed.
  EXPECT_EQ(Run({"-r", "--crc32", root, dir.Path("missing")}), ExitSomeFileFailed);
  const std::string out_ = out.Take();
  std::vector<std::string> lines;
  // Cuts the output at each newline; text after the last one would not be counted as a line.
  for (std::size_t at = 0, end; (end = out_.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(out_.substr(at, end - at));
  // Each file holds its own relative name, and the link gives the digest of "b", the content of
  // its target.
  EXPECT_THAT(
      lines,
      ElementsAre(
          Value(Algorithm::Crc32, oracle::FromText("b")) + "  " + root + "/a/link-to-b",
          Value(Algorithm::Crc32, oracle::FromText("a/x")) + "  " + root + "/a/x",
          Value(Algorithm::Crc32, oracle::FromText("a/y")) + "  " + root + "/a/y",
          Value(Algorithm::Crc32, oracle::FromText("b")) + "  " + root + "/b",
          Value(Algorithm::Crc32, oracle::FromText("c/deep/z")) + "  " + root + "/c/deep/z"));
  EXPECT_EQ(err.Take(), "veritond-cli: " + root +
                            "/dangling: No such file or directory\n"
                            "veritond-cli: " +
                            dir.Path("missing") + ": No such file or directory\n");
  // Without -r a directory is refused.
  EXPECT_EQ(Run({root}), ExitSomeFileFailed);
  EXPECT_EQ(err.Take(), "veritond-cli: " + root + ": Is a directory\n");
}

}  // namespace
