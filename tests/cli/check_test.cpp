// veritond-cli -c: checksum files written by the real tools read back, ours
// read by theirs, and every way a check can fail, with GNU's words for it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli_fixture.h"

namespace {

using clitest::CliTest;
using clitest::Quoted;
using clitest::Shell;
using testing::HasSubstr;

class CheckTest : public CliTest {
 protected:
  void SetUp() override {
    std::mt19937_64 rng(3);
    for (const char* name : {"plain", "with space", "line\nbreak", "back\\slash"}) {
      names.emplace_back(name);
      dir.Write(name, oracle::RandomBytes(rng, rng() % 100'000));
    }
  }

  // The first count files, quoted for the shell.
  std::string Files(std::size_t count) const {
    std::string files;
    for (std::size_t i = 0; i < count; ++i) files += " " + Quoted(names[i]);
    return files;
  }

  int Check(std::vector<std::string> args) {
    args.insert(args.begin(), "-c");
    return RunIn(args);
  }

  // veritond-cli run with the scratch folder as its working folder, as
  // checksum files name their files relative to it.
  int RunIn(const std::vector<std::string>& args) {
    const std::string back = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path(""));
    const int status = Run(args);
    std::filesystem::current_path(back);
    return status;
  }

  // "name: OK" for each of the first count files, in order; as coreutils
  // 9.1 writes them, a name is escaped only where it holds a line feed.
  std::string AllOk(int linesPerFile, std::size_t count) const {
    std::string lines;
    for (std::size_t n = 0; n < count; ++n) {
      const std::string& name = names[n];
      const bool escaped = name.find('\n') != std::string::npos;
      std::string shown;
      for (char c : name)
        shown += !escaped    ? std::string(1, c)
                 : c == '\n' ? std::string("\\n")
                 : c == '\\' ? std::string("\\\\")
                             : std::string(1, c);
      for (int i = 0; i < linesPerFile; ++i) lines += (escaped ? "\\" : "") + shown + ": OK\n";
    }
    return lines;
  }

  std::vector<std::string> names;
};

TEST_F(CheckTest, ChecksumFilesOfOtherToolsAreReadBack) {
  // rhash neither escapes names nor keeps backslashes in them.
  const std::size_t all = names.size(), plain = 2;
  const struct {
    const char* tool;
    const char* file;
    int linesPerFile;
    std::size_t files;
  } cases[] = {
      {"sha256sum", "SHA256SUMS", 1, all},
      {"md5sum", "list", 1, all},
      {"sha1sum", "list", 1, all},  // 40 digits: SHA-1 or RIPEMD-160, either counts
      {"sha512sum --tag", "list", 1, all},
      {"cksum -a sha384", "list", 1, all},
      {"sha224sum", "list.crlf", 1, all},     // turned into CR LF lines below
      {"sha256sum -z", "list.zero", 1, all},  // read with -z, names as they stand
      {"rhash --ripemd160 --simple", "list", 1, plain},
      {"rhash --whirlpool --simple", "list", 1, plain},
      {"rhash --bsd --crc32 --md5 --sha1 --sha224 --sha256 --sha384 --sha512 --ripemd160 "
       "--whirlpool",
       "list", 9, plain},
      {"cksum -a sm3", "list", 1, all},
      {"rhash --bsd --sha3-224 --sha3-256 --sha3-384 --sha3-512", "list", 4, plain},
      {"rhash --sha3-256 --simple", "list", 1, plain},  // 64 digits: SHA-256, SHA3-256 or SM3
      // openssl writes "SHA3-256(name)= hex", names as they stand.
      {"openssl dgst -sha3-224", "list", 1, plain},
      {"openssl dgst -sm3", "list", 1, plain},
      {"openssl dgst -shake128", "list", 1, plain},  // 128 bits, its own default
      {"openssl dgst -shake256 -xoflen 100", "list", 1, plain},
      {"b2sum", "list", 1, all},  // 128 digits: SHA-512, WHIRLPOOL or BLAKE2b
      {"b2sum -l 256", "B2SUMS", 1, all},
      {"b2sum -l 8", "b2sums.txt", 1, all},
      {"b2sum -l 504 --tag", "list", 1, all},
      {"cksum -a blake2b -l 160", "list", 1, all},
      {"openssl dgst -blake2s256", "list", 1, plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    std::string command = std::string(c.tool) + Files(c.files) + " > " + c.file;
    if (std::string(c.file).ends_with(".crlf"))
      command += " && sed -i 's/$/\\r/' " + std::string(c.file);
    ASSERT_EQ(Shell(command, dir.Path("")).Status, 0);
    const bool zero = std::string(c.file).ends_with(".zero");
    EXPECT_EQ(
        Check(zero ? std::vector<std::string>{"-z", c.file} : std::vector<std::string>{c.file}),
        ExitOk);
    EXPECT_EQ(out.Take(), AllOk(c.linesPerFile, c.files));
    EXPECT_EQ(err.Take(), "");
  }
}

// SFV files hold no escapes: names with line breaks cannot be in them.
TEST_F(CheckTest, SfvFilesAreReadBack) {
  ASSERT_EQ(Shell("rhash --sfv plain 'with space' > files.sfv", dir.Path("")).Status, 0);
  EXPECT_EQ(Check({"files.sfv"}), ExitOk);
  EXPECT_EQ(out.Take(), "plain: OK\nwith space: OK\n");
}

TEST_F(CheckTest, OurChecksumFilesAreReadByOtherTools) {
  const struct {
    std::vector<std::string> ours;
    const char* theirs;
    bool escapedNames;  // whether the tool reads them
  } cases[] = {
      {{"--sha256"}, "sha256sum -c --strict", true},
      {{"--md5"}, "md5sum -c --strict", true},
      {{"--tag", "--sha1", "--sha224", "--sha256", "--sha384", "--sha512", "--md5"},
       "cksum -c --strict",
       true},
      {{"--tag", "--crc32", "--ripemd160", "--whirlpool", "--sha512"}, "rhash -c", false},
      {{"--tag", "--sm3"}, "cksum -c --strict", true},
      {{"--sm3"}, "cksum -a sm3 -c --strict", true},
      {{"--tag", "--sha3-224", "--sha3-256", "--sha3-384", "--sha3-512"}, "rhash -c", false},
      {{"--blake2b"}, "b2sum -c --strict", true},
      {{"--blake2b", "-l", "136"}, "b2sum -c --strict", true},
      {{"--tag", "--blake2b", "-l", "256"}, "cksum -c --strict", true},
      {{"--tag", "--sha512", "--blake2b"}, "cksum -c --strict", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theirs);
    std::vector<std::string> args = c.ours;
    args.insert(args.end(), names.begin(), c.escapedNames ? names.end() : names.begin() + 2);
    ASSERT_EQ(RunIn(args), ExitOk);
    jobtest::TempDir::WriteAt(dir.Path("SUMS"), oracle::FromText(out.Take()));
    const clitest::ShellResult checked = Shell(std::string(c.theirs) + " SUMS 2>&1", dir.Path(""));
    EXPECT_EQ(checked.Status, 0) << checked.Out;
  }
}

// One listed file changed since the list was written, one missing, one line
// no checksum line, one comment: every option of GNU's changes what is said.
TEST_F(CheckTest, FailuresAreReportedAsGnuReportsThem) {
  ASSERT_EQ(Shell("sha256sum plain 'with space' > SUMS && echo junk >> SUMS && "
                  "echo '# comment' >> SUMS && echo x > 'with space' && "
                  "sha256sum plain | sed 's/plain/missing/' >> SUMS",
                  dir.Path(""))
                .Status,
            0);
  const std::string cannotOpen = "veritond-cli: missing: No such file or directory\n";
  const std::string improper = "veritond-cli: WARNING: 1 line is improperly formatted\n";
  const std::string unreadable = "veritond-cli: WARNING: 1 listed file could not be read\n";
  const std::string mismatched = "veritond-cli: WARNING: 1 computed checksum did NOT match\n";
  const struct {
    std::vector<std::string> options;
    int status;
    std::string out, err;
  } cases[] = {
      {{},
       ExitSomeFileFailed,
       "plain: OK\nwith space: FAILED\nmissing: FAILED open or read\n",
       cannotOpen + improper + unreadable + mismatched},
      {{"--quiet"},
       ExitSomeFileFailed,
       "with space: FAILED\nmissing: FAILED open or read\n",
       cannotOpen + improper + unreadable + mismatched},
      {{"--status"}, ExitSomeFileFailed, "", cannotOpen},
      {{"--ignore-missing"},
       ExitSomeFileFailed,
       "plain: OK\nwith space: FAILED\n",
       improper + mismatched},
      {{"--warn"},
       ExitSomeFileFailed,
       "plain: OK\nwith space: FAILED\nmissing: FAILED open or read\n",
       "veritond-cli: SUMS: 3: improperly formatted checksum line\n" + cannotOpen + improper +
           unreadable + mismatched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> args = c.options;
    args.push_back("SUMS");
    EXPECT_EQ(Check(args), c.status);
    EXPECT_EQ(out.Take(), c.out);
    EXPECT_EQ(err.Take(), c.err);
  }
}

TEST_F(CheckTest, ImproperLinesFailOnlyWithStrictAndAListOfNoneFails) {
  ASSERT_EQ(
      Shell("sha256sum plain > SUMS && echo junk >> SUMS && echo junk > NONE", dir.Path("")).Status,
      0);
  EXPECT_EQ(Check({"SUMS"}), ExitOk);
  EXPECT_EQ(Check({"--strict", "SUMS"}), ExitSomeFileFailed);
  EXPECT_EQ(Check({"NONE"}), ExitSomeFileFailed);
  EXPECT_THAT(err.Take(), HasSubstr("NONE: no properly formatted checksum lines found"));
  ASSERT_EQ(Shell("sha256sum plain | sed 's/plain/missing/' > MISSING", dir.Path("")).Status, 0);
  EXPECT_EQ(Check({"--ignore-missing", "MISSING"}), ExitSomeFileFailed);
  EXPECT_THAT(err.Take(), HasSubstr("MISSING: no file was verified"));
}

// SHAKE values of any length, read by the length of each line's value or
// its tag; the list's name says the algorithm of lines without a tag.
TEST_F(CheckTest, ExtendableOutputIsCheckedAtTheLengthEachLineHas) {
  ASSERT_EQ(Shell("openssl dgst -shake256 -xoflen 3 plain > list && "
                  "openssl dgst -shake256 -xoflen 700 'with space' >> list && "
                  "openssl dgst -shake128 -xoflen 33 plain | sed 's/.*= //; s/$/  plain/' "
                  "> sums.shake128",
                  dir.Path(""))
                .Status,
            0);
  ASSERT_EQ(RunIn({"--tag", "--shake128", "-l", "8", "plain"}), ExitOk);
  jobtest::TempDir::WriteAt(dir.Path("tagged"), oracle::FromText(out.Take()));
  EXPECT_EQ(Check({"list", "sums.shake128", "tagged"}), ExitOk);
  EXPECT_EQ(out.Take(), "plain: OK\nwith space: OK\nplain: OK\nplain: OK\n");
  EXPECT_EQ(err.Take(), "");
  // One file's lines at its default length and at another are two reads,
  // each at its own length.
  ASSERT_EQ(
      Shell("{ openssl dgst -shake256 -xoflen 64 plain; openssl dgst -shake256 -xoflen 5 plain; } "
            "> twice",
            dir.Path(""))
          .Status,
      0);
  EXPECT_EQ(Check({"twice"}), ExitOk);
  EXPECT_EQ(out.Take(), "plain: OK\nplain: OK\n");
}

// A 40-digit value is SHA-1's or RIPEMD-160's; the list's name, or -a, says
// which one it must be.
TEST_F(CheckTest, TheListsNameOrTheAlgorithmsChosenDecideWhatAValueMeans) {
  ASSERT_EQ(Shell("rhash --ripemd160 --simple plain | tee SHA1SUMS > list", dir.Path("")).Status,
            0);
  EXPECT_EQ(Check({"list"}), ExitOk);
  EXPECT_EQ(Check({"SHA1SUMS"}), ExitSomeFileFailed);
  EXPECT_EQ(Check({"-a", "sha1", "list"}), ExitSomeFileFailed);
  EXPECT_EQ(Check({"-a", "ripemd160", "SHA1SUMS"}), ExitOk);
  EXPECT_EQ(out.Take(), "plain: OK\nplain: FAILED\nplain: FAILED\nplain: OK\n");
}

// A list named for BLAKE2 holds BLAKE2b values whatever their length; b2sum
// -l writes no length, b2sum --tag and cksum name it in the tag.
TEST_F(CheckTest, AListNamedForBlake2HoldsBlake2bValues) {
  ASSERT_EQ(Shell("sha512sum plain > SHA512SUMS && cp SHA512SUMS b2sums.txt && "
                  "b2sum -l 256 plain | tee B2SUMS > list.b2 && cp B2SUMS list && "
                  "b2sum -l 256 --tag plain > tagged",
                  dir.Path(""))
                .Status,
            0);
  const struct {
    const char* list;
    int status;
  } cases[] = {
      {"SHA512SUMS", ExitOk},
      {"b2sums.txt", ExitSomeFileFailed},  // a SHA-512 value is no BLAKE2b one
      {"B2SUMS", ExitOk},
      {"list.b2", ExitOk},
      {"list", ExitSomeFileFailed},  // 64 digits of no list named for it: BLAKE2b's are 128
      {"tagged", ExitOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(Check({c.list}), c.status);
  }
}

// Gentoo's .DIGESTS: each "# NAME HASH" header names the algorithm of the
// lines below it, so a value is checked as its section's alone; a section of
// an algorithm we lack is passed over.
TEST_F(CheckTest, GentooDigestsAreCheckedSectionBySection) {
  ASSERT_EQ(Shell("{ echo '# BLAKE2B HASH'; b2sum plain 'with space'; echo '# SHA512 HASH'; "
                  "sha512sum plain 'with space'; echo '# TIGER HASH'; "
                  "echo \"$(printf 0%.0s $(seq 48))  plain\"; } > plain.DIGESTS && "
                  "{ echo '# BLAKE2B HASH'; sha512sum plain; } > swapped.DIGESTS",
                  dir.Path(""))
                .Status,
            0);
  EXPECT_EQ(Check({"plain.DIGESTS"}), ExitOk);
  EXPECT_EQ(out.Take(), "plain: OK\nwith space: OK\nplain: OK\nwith space: OK\n");
  EXPECT_EQ(err.Take(), "");
  EXPECT_EQ(Check({"swapped.DIGESTS"}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), "plain: FAILED\n");
  dir.Write("with space", oracle::FromText("changed"));
  EXPECT_EQ(Check({"--quiet", "plain.DIGESTS"}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), "with space: FAILED\nwith space: FAILED\n");
}

// The lists as the distributions publish them beside a download: Arch's
// b2sums.txt names every image of a release, of which one was fetched;
// Gentoo's .DIGESTS is clear-signed, and -c, as GNU's tools do, counts the
// armour's lines as improperly formatted.
TEST_F(CheckTest, DistributionsListsOfADownloadSayOkAndFailedForAChange) {
  const std::string iso = "archlinux-2026.12.01-x86_64.iso";
  const std::string stage = "stage3-amd64-openrc-20261201T170309Z.tar.xz";
  std::mt19937_64 rng(30);
  dir.Write(iso, oracle::RandomBytes(rng, 300'000));
  dir.Write(stage, oracle::RandomBytes(rng, 200'000));
  dir.Write(stage + ".CONTENTS.gz", oracle::RandomBytes(rng, 5'000));
  ASSERT_EQ(Shell("{ b2sum " + iso +
                      "; for f in archlinux-bootstrap-2026.12.01-x86_64.tar.zst "
                      "archlinux-bootstrap-x86_64.tar.zst archlinux-x86_64.iso; do "
                      "echo \"$(printf 1%.0s $(seq 128))  $f\"; done; } > b2sums.txt && "
                      "{ printf -- '-----BEGIN PGP SIGNED MESSAGE-----\\nHash: SHA512\\n\\n'; "
                      "for f in " +
                      stage + " " + stage +
                      ".CONTENTS.gz; do echo '# BLAKE2B HASH'; b2sum $f; "
                      "echo '# SHA512 HASH'; sha512sum $f; done; "
                      "printf -- '-----BEGIN PGP SIGNATURE-----\\n\\niHUEARYKAB0WIQ\\n"
                      "-----END PGP SIGNATURE-----\\n'; } > " +
                      stage + ".DIGESTS",
                  dir.Path(""))
                .Status,
            0);
  const std::string digests = stage + ".DIGESTS";
  EXPECT_EQ(Check({"--ignore-missing", "b2sums.txt"}), ExitOk);
  EXPECT_EQ(out.Take(), iso + ": OK\n");
  EXPECT_EQ(Check({digests}), ExitOk);
  EXPECT_EQ(out.Take(), stage + ": OK\n" + stage + ": OK\n" + stage + ".CONTENTS.gz: OK\n" + stage +
                            ".CONTENTS.gz: OK\n");
  EXPECT_EQ(err.Take(), "veritond-cli: WARNING: 5 lines are improperly formatted\n");
  dir.Write(iso, oracle::FromText("changed"));
  dir.Write(stage, oracle::FromText("changed"));
  EXPECT_EQ(Check({"--ignore-missing", "b2sums.txt"}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), iso + ": FAILED\n");
  EXPECT_EQ(Check({"--quiet", digests}), ExitSomeFileFailed);
  EXPECT_EQ(out.Take(), stage + ": FAILED\n" + stage + ": FAILED\n");
}

}  // namespace
