// What a file's name says of it as a checksum file, for the names projects
// publish and the names browsers give second copies.

#include <gtest/gtest.h>

#include "sums/checksum_file_names.h"

namespace {

using A = Algorithm;
using Kind = ChecksumFileName::Kind;

TEST(ReadChecksumFileName, ThePublishedSpellingsAndSecondCopies) {
  const struct {
    const char* name;
    Kind kind;
    AlgorithmSet algorithms;
    const char* stem;
  } cases[] = {
      {"SHA256SUMS", Kind::Named, {A::Sha256}, ""},
      {"sha256sum.txt", Kind::Named, {A::Sha256}, ""},
      {"SHA256SUMS.txt", Kind::Named, {A::Sha256}, ""},
      {"sha256sums.txt", Kind::Named, {A::Sha256}, ""},  // Arch
      {"SHASUMS256.txt", Kind::Named, {A::Sha256}, ""},  // Node.js
      {"SHASUMS512", Kind::Named, {A::Sha512}, ""},
      {"MD5SUMS.asc", Kind::Named, {A::Md5}, ""},        // clear-signed
      {"SHA256SUMS (1)", Kind::Named, {A::Sha256}, ""},  // Chrome's second copy
      {"SHA256SUMS(1)", Kind::Named, {A::Sha256}, ""},   // Firefox's
      {"SHA256SUMS-2", Kind::Named, {A::Sha256}, ""},
      {"sha256sum (1).txt", Kind::Named, {A::Sha256}, ""},  // the mark before the ending
      {"x.iso.sha256", Kind::Ending, {A::Sha256}, "x.iso"},
      {"x.iso.SHA256SUM", Kind::Ending, {A::Sha256}, "x.iso"},
      {"x.iso.md5sum", Kind::Ending, {A::Md5}, "x.iso"},
      {"x.iso.sha256 (1)", Kind::Ending, {A::Sha256}, "x.iso"},
      {"x.iso (1).sha256", Kind::Ending, {A::Sha256}, "x.iso (1)"},
      {"files.sfv", Kind::Ending, {A::Crc32}, "files"},
      {"x.iso.DIGESTS", Kind::Ending, {}, "x.iso"},  // Gentoo: its sections tell
      {"Fedora-40-1.14-CHECKSUM", Kind::Checksum, {}, ""},
      {"CHECKSUMS", Kind::Checksum, {}, ""},
      {"CHECKSUMS (1)", Kind::Checksum, {}, ""},
      {".sha256", Kind::None, {}, ""},  // the ending alone names no file
      {"SHA256SUMS.gpg", Kind::None, {}, ""},
      {"x.iso.sig", Kind::None, {}, ""},
      {"debian-12.iso", Kind::None, {}, ""},
      {"readme-1.txt", Kind::None, {}, ""},
      {"SUMS", Kind::None, {}, ""},
  };
  for (const auto& c : cases) {
    const ChecksumFileName read = ReadChecksumFileName(c.name);
    EXPECT_EQ(read.What, c.kind) << c.name;
    EXPECT_EQ(read.Algorithms, c.algorithms) << c.name;
    EXPECT_EQ(read.Stem, c.stem) << c.name;
  }
}

// A sidecar names its file before its ending; a second copy's, before the
// mark the copy was given.
TEST(ReadChecksumFileName, ASidecarAndItsSecondCopyNameTheirFile) {
  for (const char* name : {"x.iso.sha256", "x.iso.sha256(2)", "x.iso (1).sha256", "x.iso-1.md5"})
    EXPECT_TRUE(ReadChecksumFileName(name).IsSidecarOf("x.iso")) << name;
  EXPECT_TRUE(ReadChecksumFileName("data-1.sha256").IsSidecarOf("data-1"));
  EXPECT_FALSE(ReadChecksumFileName("x.iso.sha256").IsSidecarOf("x"));
  EXPECT_FALSE(ReadChecksumFileName("SHA256SUMS").IsSidecarOf("SHA256SUMS"));
}

}  // namespace
