// Which checksum files beside a file may list it, and in which order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sums/sidecar_files.h"

namespace {

namespace fs = std::filesystem;

class ChecksumFilesBesideTest : public ::testing::Test {
 protected:
  ChecksumFilesBesideTest()
      : folder_(fs::temp_directory_path() / ("veritond-sidecars-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~ChecksumFilesBesideTest() override { fs::remove_all(folder_); }

  void Touch(const std::string& name) const { std::ofstream(folder_ / name).put('\n'); }
  ChecksumFileCandidate Sidecar(const std::string& name) const {
    return {(folder_ / name).native(), true};
  }
  ChecksumFileCandidate List(const std::string& name) const {
    return {(folder_ / name).native(), false};
  }

  fs::path folder_;
};

TEST_F(ChecksumFilesBesideTest, TheFilesOwnFirstThenListsByHowSurelyTheyHoldIt) {
  const std::string iso = "x.iso";
  for (const char* name :
       {"x.iso", "x.iso.sha256", "x.iso.MD5", "x.iso.DIGESTS", "x.iso.sig", "x.isox.sha1",
        "x.iso.sha256 (1)", "SHA256SUMS", "SHA256SUMS (1)", "SHASUMS256.txt", "sha256sum.txt",
        "SHA512SUMS.gpg", "MD5SUMS.asc", "Fedora-40-CHECKSUM", "other.iso.sha256", "disc.sfv",
        "readme.txt", "x.iso.torrent"}) {
    Touch(name);
  }
  fs::create_directory(folder_ / "x.iso.sha1");  // named so: unreadable, but named
  EXPECT_EQ(ChecksumFilesBeside((folder_ / iso).native()),
            (std::vector<ChecksumFileCandidate>{
                Sidecar("x.iso.DIGESTS"), Sidecar("x.iso.MD5"), Sidecar("x.iso.sha1"),
                Sidecar("x.iso.sha256"), Sidecar("x.iso.sha256 (1)"), List("MD5SUMS.asc"),
                List("SHA256SUMS"), List("SHA256SUMS (1)"), List("SHASUMS256.txt"),
                List("sha256sum.txt"), List("Fedora-40-CHECKSUM"), List("disc.sfv"),
                List("other.iso.sha256"), List("x.isox.sha1")}));
  // A checksum file hashed itself is no candidate for itself.
  EXPECT_EQ(ChecksumFilesBeside((folder_ / "SHA256SUMS").native()).size(), 13U);
  EXPECT_TRUE(ChecksumFilesBeside((folder_ / "missing-folder" / iso).native()).empty());
}

// A mirror's folder: a hundred thousand files, half of them other files'
// sidecars. The file's own and the folder's list still come first, and no
// more than the bound are returned.
TEST_F(ChecksumFilesBesideTest, AFolderOfAHundredThousandFilesGivesTheBoundAtMost) {
  for (int i = 0; i < 50'000; ++i) {
    const std::string name = "f" + std::to_string(i) + ".iso";
    Touch(name);
    Touch(name + ".sha256");
  }
  Touch("z.iso.sha512");
  Touch("SHA512SUMS");
  const std::vector<ChecksumFileCandidate> found =
      ChecksumFilesBeside((folder_ / "z.iso").native());
  ASSERT_EQ(found.size(), MaxChecksumFiles);
  EXPECT_EQ(found[0], Sidecar("z.iso.sha512"));
  EXPECT_EQ(found[1], List("SHA512SUMS"));
  EXPECT_EQ(found[2], List("f0.iso.sha256"));
}

}  // namespace
