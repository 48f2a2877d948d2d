// veritond-cli as a process: standard input, the environment, output that
// cannot be written, Ctrl+C in every mode, descriptor limits, hostile
// checksum lists, and files that change while they are read.

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "program.h"

namespace {

using clitest::ProgramResult;
using clitest::ProgramRun;
using testing::HasSubstr;
using testing::Not;

// These tests start a real process and judge it by its exit status and by what it wrote to its two
// outputs.
class ProcessTest : public clitest::CliTest {
 protected:
  // Hides any Run inherited from CliTest, so an unqualified call in these tests starts a process.
  static ProgramResult Run(const ProgramRun& run) { return clitest::Run(run); }
  // One line of a checksum list: the digest, two spaces, the name. A relative name is only found
  // if the program runs in the folder it is relative to.
  static std::string Sha256Line(const oracle::Bytes& content, const std::string& name) {
    return Value(Algorithm::Sha256, content) + "  " + name + "\n";
  }
};

TEST_F(ProcessTest, StandardInputIsReadWhenNoFileOrDashIsGiven) {
  const oracle::Bytes abc = oracle::FromText("abc");
  dir.Write("a", abc);
  // Leaving the file out and giving "-" must come to the same, both when hashing and when -c reads
  // its list. Hashed input is named "-" in the output.
  const struct {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      {{"--md5"}, "abc", Value(Algorithm::Md5, abc) + "  -\n"},
      {{"--md5", "-"}, "abc", Value(Algorithm::Md5, abc) + "  -\n"},
      {{"--tag", "--sha1"}, "abc", "SHA1 (-) = " + Value(Algorithm::Sha1, abc) + "\n"},
      {{"-c"}, Sha256Line(abc, "a"), "a: OK\n"},
      {{"-c", "-"}, Sha256Line(abc, "a"), "a: OK\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // The lists name "a" without a folder, so -c has to run inside dir.
    const ProgramResult result = Run(ProgramRun(c.args).WithInput(c.input).In(dir.Path("")));
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, c.out);
  }
}

TEST_F(ProcessTest, VersionNamesThePathsTheEnvironmentLeaves) {
  const ProgramResult portable = Run(ProgramRun({"--version"}).WithVariable("VERITOND_PORTABLE=1"));
  for (const AlgorithmInfo& info : Algorithms) {
    // Builds the start of a line as --version aligns it: a caption of 5 characters makes 7 with
    // the indent, and 7 more spaces fill the 14 columns.
    std::string line = "  " + std::string(info.Caption);
    line.resize(14, ' ');
    EXPECT_THAT(portable.Out, HasSubstr(line + "portable\n"));
  }
  const ProgramResult narrower =
      Run(ProgramRun({"--version"}).WithVariable("VERITOND_CPU=-avx512,-vpclmul,-sha"));
  // These hold as well on a processor without the features, so the test needs no skip.
  EXPECT_THAT(narrower.Out, Not(HasSubstr("AVX-512")));
  EXPECT_THAT(narrower.Out, Not(HasSubstr("VPCLMULQDQ")));
  EXPECT_THAT(narrower.Out, Not(HasSubstr("SHA-NI")));
}

TEST_F(ProcessTest, AnOutputThatCannotBeWrittenFailsInEveryMode) {
  const std::string file = dir.Write("f", oracle::FromText("abc"));
  jobtest::TempDir::WriteAt(dir.Path("SUMS"),
                            oracle::FromText(Sha256Line(oracle::FromText("abc"), file)));
  // Each mode would succeed if its output could be written: 352441c2 is the CRC-32 of "abc", and
  // SUMS holds the right digest. Status 1 below can therefore only come from the failed write.
  const std::vector<std::string> modes[] = {{file},
                                            {"--sha256", file},
                                            {"--tag", file},
                                            {"-c", dir.Path("SUMS")},
                                            {"--compare", "352441c2", file},
                                            {"--version"}};
  for (const auto& args : modes) {
    SCOPED_TRACE(testing::PrintToString(args));
    // /dev/full opens normally but refuses each write with ENOSPC.
    const ProgramResult full = Run(ProgramRun(args).StdoutTo("/dev/full"));
    EXPECT_TRUE(full.Exited);
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "veritond-cli: write error: No space left on device\n");
    // A reader that has gone ends the program by SIGPIPE, or, with SIGPIPE
    // ignored, as any other failed write.
    const ProgramResult killed = Run(ProgramRun(args).StdoutReaderGone(false));
    EXPECT_FALSE(killed.Exited);
    EXPECT_EQ(killed.Err, "");
    const ProgramResult gone = Run(ProgramRun(args).StdoutReaderGone(true));
    EXPECT_TRUE(gone.Exited);
    EXPECT_EQ(gone.Status, 1);
    EXPECT_EQ(gone.Err, "veritond-cli: write error: Broken pipe\n");
  }
}

// The first write that fails ends the run: a file far too large to hash in
// a minute, after enough small ones to fill one write, is never finished.
TEST_F(ProcessTest, AFullDiskStopsTheRunAtTheFirstWrite) {
  for (int i = 0; i < 100; ++i)
    dir.Write("tree/a" + std::to_string(i), oracle::FromText(std::to_string(i)));
  // "z" sorts after "a0" to "a99", so the walk reaches this 1 TiB file last. If the run went on to
  // hash it, the one-minute limit would kill the program and Exited would be false.
  dir.WriteSparse("tree/z", 1ull << 40);
  const ProgramResult full =
      Run(ProgramRun({"--md5", "-r", dir.Path("tree")}).StdoutTo("/dev/full"));
  EXPECT_TRUE(full.Exited);
  EXPECT_EQ(full.Status, 1);
  EXPECT_EQ(full.Err, "veritond-cli: write error: No space left on device\n");
}

// A sparse file far too large to be hashed before the signal arrives.
TEST_F(ProcessTest, CtrlCStopsEveryModeBetweenChunksWithNoHalfLine) {
  const std::string big = dir.WriteSparse("tree/big", 64ull << 30);
  // Fifty quick files come before the big one, so finished lines may already be waiting for output
  // when the signal arrives.
  std::vector<std::string> many = {"--md5"};
  for (int i = 0; i < 50; ++i)
    many.push_back(dir.Write("tree/small" + std::to_string(i), oracle::FromText("x")));
  many.push_back(big);
  // The digest is that of no bytes and does not match, which is harmless: the signal comes before
  // the big file could be compared.
  jobtest::TempDir::WriteAt(dir.Path("SUMS"), oracle::FromText(Sha256Line({}, big)));
  const std::vector<std::string> modes[] = {
      {big}, many, {"-r", dir.Path("tree")}, {"-c", dir.Path("SUMS")}};
  for (const auto& args : modes) {
    SCOPED_TRACE(args.front());
    const ProgramResult result =
        Run(ProgramRun(args).InterruptAfter(std::chrono::milliseconds(500)));
    ASSERT_TRUE(result.Exited) << "ended by the signal instead of stopping";
    // 130 is 128 plus 2, the number of SIGINT: the program catches the signal and exits by itself
    // with the status shells use for it.
    EXPECT_EQ(result.Status, 130);
    EXPECT_TRUE(result.Out.empty() || result.Out.back() == '\n') << result.Out;
  }
}

TEST_F(ProcessTest, ThirtyTwoDescriptorsAreEnoughForAnyNumberOfFiles) {
  std::string sums;
  for (int i = 0; i < 300; ++i) {
    // Spreads the files over seven folders: 10 becomes tree/3/f10. The name is also the content,
    // so the digests differ and a mix-up of files would fail the check.
    const std::string name = "tree/" + std::to_string(i % 7) + "/f" + std::to_string(i);
    dir.Write(name, oracle::FromText(name));
    sums += Sha256Line(oracle::FromText(name), name);
  }
  jobtest::TempDir::WriteAt(dir.Path("SUMS"), oracle::FromText(sums));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-r", "--sha256", "tree"},
                                               std::vector<std::string>{"-c", "--quiet", "SUMS"}}) {
    // The 32 include the three standard streams, so a descriptor left open per file or folder
    // would run out long before the 300th file.
    const ProgramResult result = Run(ProgramRun(args).Descriptors(32).In(dir.Path("")));
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
  }
}

// Lists nobody should write must neither crash nor hang the check, nor make
// it take memory in proportion to them (a sanitizer's shadow memory, which
// counts as the program's own, given room).
TEST_F(ProcessTest, HostileChecksumListsAreSurvived) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  constexpr long kShadowFactor = 4;
#else
  constexpr long kShadowFactor = 1;
#endif
  std::mt19937_64 rng(66);
  dir.WriteSparse("endless", 1ull << 30);  // one line of a GiB of NULs
  dir.Write("junk", oracle::RandomBytes(rng, 200'000));
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path("folder"));
  const std::string zeros = std::string(64, '0');
  jobtest::TempDir::WriteAt(dir.Path("specials"),
                            oracle::FromText(zeros + "  /dev/zero\n" + zeros + "  fifo\n" + zeros +
                                             "  folder\n" + zeros + "  specials\n"));
  const ProgramResult endless = Run(ProgramRun({"-c", "endless"}).In(dir.Path("")));
  EXPECT_EQ(endless.Status, 1);
  EXPECT_THAT(endless.Err, HasSubstr("no properly formatted checksum lines found"));
  EXPECT_LT(endless.PeakKiB, 32L * 1024 * kShadowFactor);

  const ProgramResult junk = Run(ProgramRun({"-c", "junk"}).In(dir.Path("")));
  EXPECT_TRUE(junk.Exited);
  EXPECT_EQ(junk.Status, 1);

  const ProgramResult specials = Run(ProgramRun({"-c", "specials"}).In(dir.Path("")));
  EXPECT_EQ(specials.Status, 1);
  EXPECT_EQ(specials.Out,
            "/dev/zero: FAILED open or read\nfifo: FAILED open or read\n"
            "folder: FAILED open or read\nspecials: FAILED\n");
}

// A big cached file whose pieces are read on every core at once: zlib's
// value, in the memory of two chunk buffers (a sanitizer's shadow memory
// would count as the program's own).
TEST_F(ProcessTest, ABigFileReadInPiecesStaysInBoundedMemory) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  constexpr bool kMemoryShows = false;
#else
  constexpr bool kMemoryShows = true;
#endif
  std::string line;
  {
    // Freed before the run: the child starts as a copy of this process.
    std::mt19937_64 rng(48);
    const oracle::Bytes content = oracle::RandomBytes(rng, 48u << 20);
    dir.Write("big", content);
    line = Value(Algorithm::Crc32, content) + "  big\n";
  }
  const ProgramResult result = Run(ProgramRun({"--crc32", "big"}).In(dir.Path("")));
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, line);
  if (kMemoryShows) {
    EXPECT_LT(result.PeakKiB, 32 * 1024);
  }
}

// A writer appends to the file all the while it is read: no mode writes a
// value of it, nor takes one into a list.
TEST_F(ProcessTest, AFileThatChangesWhileItIsReadIsReported) {
  const std::string path = dir.WriteSparse("tree/growing", 64u << 20);
  jobtest::TempDir::WriteAt(dir.Path("tree/SUMS"), oracle::FromText(Sha256Line({}, "growing")));
  jobtest::TempDir::WriteAt(dir.Path("tree/SHA256SUMS"), {});
  std::atomic<bool> done{false};
  std::jthread writer([&] {
    std::ofstream file(path, std::ios::app | std::ios::binary);
    while (!done) {
      file.put('x').flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const ProgramResult hashed = Run(ProgramRun({"--sha256", path}));
  const ProgramResult walked = Run(ProgramRun({"--sha256", "-r", "."}).In(dir.Path("tree")));
  const ProgramResult checked = Run(ProgramRun({"-c", "SUMS"}).In(dir.Path("tree")));
  const ProgramResult audited = Run(ProgramRun({"--audit", "SUMS"}).In(dir.Path("tree")));
  const ProgramResult updated = Run(ProgramRun({"--update", "SHA256SUMS"}).In(dir.Path("tree")));
  done = true;
  EXPECT_EQ(hashed.Status, 1);
  EXPECT_EQ(hashed.Out, "");
  EXPECT_EQ(hashed.Err, "veritond-cli: " + path + ": file changed while it was read\n");
  EXPECT_EQ(walked.Status, 1);
  EXPECT_EQ(walked.Out, Sha256Line({}, "./SHA256SUMS") +
                            Sha256Line(oracle::FromText(Sha256Line({}, "growing")), "./SUMS"));
  EXPECT_EQ(checked.Status, 1);
  EXPECT_EQ(checked.Out, "growing: FAILED (changed while read)\n");
  EXPECT_THAT(checked.Err, HasSubstr("1 listed file changed while it was read"));
  EXPECT_EQ(audited.Status, 1);
  EXPECT_EQ(audited.Out, "growing: FAILED (changed while read)\n");
  EXPECT_EQ(updated.Status, 1);
  EXPECT_THAT(updated.Err, HasSubstr("growing: file changed while it was read\n"));
  EXPECT_THAT(updated.Err, HasSubstr("left as it was: 1 file could not be read\n"));
  std::ifstream list(dir.Path("tree/SHA256SUMS"));
  EXPECT_EQ(list.peek(), EOF);
}

}  // namespace
