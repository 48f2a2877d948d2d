// veritond-cli --audit and --update: a tree changed every way a tree
// changes, the lines each change gives, and an update that either replaces
// the checksum file whole or leaves it byte for byte as it was.

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "program.h"

namespace {

namespace fs = std::filesystem;
using clitest::CliTest;
using clitest::Quoted;
using clitest::Shell;
using testing::HasSubstr;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// sha256sum's line for a file of this content, its name escaped as
// sha256sum escapes it; the value from the test oracle.
std::string Sha256Line(const std::string& content, const std::string& name) {
  std::string shown;
  for (char c : name) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  const bool escaped = shown != name;
  return (escaped ? "\\" : "") + oracle::Hex(oracle::Digest("SHA256", oracle::FromText(content))) +
         "  " + shown + "\n";
}

// The scratch folder as a test changes it: the tree, and SHA256SUMS listing it.
struct Tree {
  const jobtest::TempDir& Dir;

  // Each file written into the tree and listed in SHA256SUMS, in order.
  void MakeListed(const std::vector<std::pair<std::string, std::string>>& files) const {
    std::string list;
    for (const auto& [name, content] : files) {
      Dir.Write(name, oracle::FromText(content));
      list += Sha256Line(content, name);
    }
    WriteList(list);
  }
  void WriteList(const std::string& text) const {
    jobtest::TempDir::WriteAt(Dir.Path("SHA256SUMS"), oracle::FromText(text));
  }
  void Rewrite(const std::string& name, const std::string& content) const {
    fs::create_directories(fs::path(Dir.Path(name)).parent_path());
    jobtest::TempDir::WriteAt(Dir.Path(name), oracle::FromText(content));
  }
  void Move(const std::string& from, const std::string& to) const {
    fs::create_directories(fs::path(Dir.Path(to)).parent_path());
    fs::rename(Dir.Path(from), Dir.Path(to));
  }
  void Remove(const std::string& name) const { fs::remove(Dir.Path(name)); }
};

class AuditTest : public CliTest {
 protected:
  Tree tree{dir};
};

// One change of the tree: the list as made, the change, the options, and
// what the audit writes and returns; says, when not empty, is part of what
// it says on standard error.
struct TreeChange {
  const char* What;
  std::vector<std::pair<std::string, std::string>> Listed;
  std::function<void(const Tree&)> Change;
  std::vector<std::string> Options;
  std::string Out;
  int Status;
  std::string Says = {};
  std::vector<std::string> Folders = {};  // walked in place of the list's, in the scratch folder
};

void PrintTo(const TreeChange& change, std::ostream* out) { *out << change.What; }

const std::vector<std::pair<std::string, std::string>> ab = {{"a", "alpha"}, {"b", "beta"}};

// sha256sum -z's line: NUL-ended, the name as it stands.
std::string ZeroLine(const std::string& content, const std::string& name) {
  return oracle::Hex(oracle::Digest("SHA256", oracle::FromText(content))) + "  " + name +
         std::string(1, '\0');
}

const TreeChange kChanges[] = {
    {"nothing changed", ab, [](const Tree&) {}, {}, "", 0},
    {"nothing changed, verbose", ab, [](const Tree&) {}, {"--verbose"}, "a: OK\nb: OK\n", 0},
    {"one changed", ab, [](const Tree& t) { t.Rewrite("a", "ALPHA"); }, {}, "a: CHANGED\n", 1},
    {"one changed, verbose",
     ab,
     [](const Tree& t) { t.Rewrite("b", "BETA"); },
     {"--verbose"},
     "a: OK\nb: CHANGED\n",
     1},
    {"one gone", ab, [](const Tree& t) { t.Remove("a"); }, {}, "a: MISSING\n", 1},
    {"one new", ab, [](const Tree& t) { t.Rewrite("c", "gamma"); }, {}, "c: NEW\n", 1},
    {"one moved", ab, [](const Tree& t) { t.Move("a", "z"); }, {}, "a: MOVED to z\n", 1},
    {"one renamed into a subfolder",
     ab,
     [](const Tree& t) { t.Move("b", "sub/deeper/b"); },
     {},
     "b: MOVED to sub/deeper/b\n",
     1},
    {"a name with a line feed, changed and moved",
     {{"line\nfeed", "x"}, {"b", "beta"}},
     [](const Tree& t) {
       t.Rewrite("line\nfeed", "y");
       t.Move("b", "new\nline");
     },
     {},
     "\\line\\nfeed: CHANGED\n\\b: MOVED to new\\nline\n",
     1},
    {"two files with one value, one gone: the other is listed, so nothing moved",
     {{"s1", "same"}, {"s2", "same"}},
     [](const Tree& t) { t.Remove("s1"); },
     {},
     "s1: MISSING\n",
     1},
    {"two files with one value, both gone, one copy: one moved",
     {{"s1", "same"}, {"s2", "same"}},
     [](const Tree& t) {
       t.Move("s1", "t");
       t.Remove("s2");
     },
     {},
     "s1: MOVED to t\ns2: MISSING\n",
     1},
    {"changed, gone, new and moved at once",
     {{"a", "alpha"}, {"b", "beta"}, {"c", "gamma"}},
     [](const Tree& t) {
       t.Rewrite("a", "ALPHA");
       t.Remove("b");
       t.Move("c", "d/c");
       t.Rewrite("e", "epsilon");
     },
     {},
     "a: CHANGED\nc: MOVED to d/c\ne: NEW\nb: MISSING\n",
     1},
    {"a listed FIFO",
     ab,
     [](const Tree& t) {
       t.Remove("a");
       ASSERT_EQ(::mkfifo(t.Dir.Path("a").c_str(), 0600), 0);
     },
     {},
     "a: FAILED open or read\n",
     1},
    {"a listed directory",
     ab,
     [](const Tree& t) {
       t.Remove("b");
       fs::create_directory(t.Dir.Path("b"));
     },
     {},
     "b: FAILED open or read\n",
     1},
    {"--quiet hides nothing but OK",
     ab,
     [](const Tree& t) { t.Rewrite("a", "A"); },
     {"--quiet", "--verbose"},
     "a: CHANGED\n",
     1},
    {"--status hides every line",
     ab,
     [](const Tree& t) { t.Rewrite("c", "gamma"); },
     {"--status"},
     "",
     1},
    {"other checksum files of the tree are not new",
     ab,
     [](const Tree& t) {
       t.Rewrite("MD5SUMS", "");
       t.Rewrite("sub/x.sha256", "");
     },
     {},
     "",
     0},
    {"an empty list",
     {},
     [](const Tree& t) {
       t.Rewrite("b", "beta");
       t.Rewrite("a", "alpha");
     },
     {},
     "a: NEW\nb: NEW\n",
     1},
    {"an empty list of an empty tree", {}, [](const Tree&) {}, {}, "", 0},
    {"a list made by -r in its own folder, naming itself",
     ab,
     [](const Tree& t) {
       t.WriteList(Sha256Line("", "./SHA256SUMS") + Sha256Line("alpha", "./a") +
                   Sha256Line("beta", "./b"));
     },
     {"--verbose"},
     "./a: OK\n./b: OK\n",
     0},
    {"improper lines are passed over",
     ab,
     [](const Tree& t) {
       t.WriteList("not a checksum line\n" + Sha256Line("alpha", "a") + "abc  short\n" +
                   Sha256Line("beta", "b"));
     },
     {"--verbose"},
     "a: OK\nb: OK\n",
     0},
    {"a dangling link and links in a circle cannot be read",
     ab,
     [](const Tree& t) {
       fs::create_symlink("nowhere", t.Dir.Path("dangling"));
       fs::create_symlink("l2", t.Dir.Path("l1"));
       fs::create_symlink("l1", t.Dir.Path("l2"));
     },
     {},
     "dangling: FAILED open or read\nl1: FAILED open or read\nl2: FAILED open or read\n",
     1,
     "2 files listed: 2 OK, 0 changed, 0 missing, 0 new, 0 moved, 3 unreadable\n"},
    {"a listed file become a dangling link is said once",
     ab,
     [](const Tree& t) {
       t.Remove("a");
       fs::create_symlink("nowhere", t.Dir.Path("a"));
     },
     {},
     "a: FAILED open or read\n",
     1,
     "1 OK, 0 changed, 0 missing, 0 new, 0 moved, 1 unreadable\n"},
    {"a folder given that does not exist",
     ab,
     [](const Tree&) {},
     {},
     "nosuchdir: FAILED open or read\n",
     1,
     "nosuchdir: No such file or directory\n",
     {"nosuchdir"}},
    {"an unlisted file that cannot be read, read for a missing one",
     ab,
     [](const Tree& t) {
       t.Remove("a");
       fs::create_symlink("/proc/self/mem", t.Dir.Path("c"));
     },
     {},
     "c: FAILED open or read\na: MISSING\n",
     1,
     "1 OK, 0 changed, 1 missing, 0 new, 0 moved, 1 unreadable\n"},
    {"a name listed twice is one file",
     {{"a", "alpha"}, {"a", "alpha"}, {"b", "beta"}},
     [](const Tree&) {},
     {"--verbose"},
     "a: OK\nb: OK\n",
     0,
     "2 files listed: 2 OK, 0 changed, 0 missing, 0 new, 0 moved, 0 unreadable\n"
     "veritond-cli: WARNING: 1 line is a duplicate\n"},
    {"an update's temporary file and the list through a link are no new files",
     ab,
     [](const Tree& t) {
       t.Rewrite(".SHA256SUMS.update-Ab12Cd", "half written");
       fs::create_symlink("SHA256SUMS", t.Dir.Path("link"));
     },
     {},
     "",
     0},
    {"a list of NUL-ended lines read with -z",
     {{"a", "alpha"}, {"line\nfeed", "x"}},
     [](const Tree& t) { t.WriteList(ZeroLine("alpha", "a") + ZeroLine("x", "line\nfeed")); },
     {"-z", "--verbose"},
     "a: OK\n\\line\\nfeed: OK\n",
     0},
};

class AuditChangeTest : public AuditTest, public testing::WithParamInterface<TreeChange> {};

TEST_P(AuditChangeTest, GivesItsLinesAndStatus) {
  const TreeChange& change = GetParam();
  tree.MakeListed(change.Listed);
  change.Change(tree);
  std::vector<std::string> args = {"--audit", dir.Path("SHA256SUMS")};
  args.insert(args.end(), change.Options.begin(), change.Options.end());
  for (const std::string& folder : change.Folders) args.push_back(dir.Path(folder));
  EXPECT_EQ(Run(args), change.Status);
  EXPECT_EQ(out.Take(), change.Out);
  const std::string summary = err.Take();
  if (change.Options != std::vector<std::string>{"--status"}) {
    std::set<std::string> names;
    for (const auto& [name, content] : change.Listed) names.insert(name);
    EXPECT_THAT(summary, HasSubstr(std::to_string(names.size()) + " file"));
  }
  EXPECT_THAT(summary, HasSubstr(change.Says));
}

INSTANTIATE_TEST_SUITE_P(EveryChangeOfTheTree, AuditChangeTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<TreeChange>& change) {
                           std::string name;
                           for (const char c : std::string(change.param.What))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_F(AuditTest, SummaryCountsEveryKindAndUnreadableReasonsGoToStandardError) {
  tree.MakeListed({{"a", "alpha"}, {"b", "beta"}, {"c", "gamma"}, {"d", "delta"}, {"f", "phi"}});
  tree.Rewrite("a", "ALPHA");
  tree.Remove("b");
  tree.Move("c", "c2");
  tree.Rewrite("n", "new");
  tree.Remove("d");
  fs::create_directory(dir.Path("d"));
  EXPECT_EQ(Run({"--audit", dir.Path("SHA256SUMS")}), 1);
  const std::string messages = err.Take();
  EXPECT_THAT(messages, HasSubstr("veritond-cli: d: Is a directory\n"));
  EXPECT_THAT(messages, HasSubstr("veritond-cli: 5 files listed: 1 OK, 1 changed, 1 missing, "
                                  "1 new, 1 moved, 1 unreadable\n"));
}

TEST_F(AuditTest, FoldersGivenAreWalkedAndNamedRelativeToTheList) {
  tree.MakeListed({{"keep/a", "alpha"}, {"other/b", "beta"}});
  tree.Rewrite("keep/new", "n");
  tree.Rewrite("other/new", "n");
  EXPECT_EQ(Run({"--audit", dir.Path("SHA256SUMS"), dir.Path("keep")}), 1);
  EXPECT_EQ(out.Take(), "keep/new: NEW\n");
}

TEST_F(AuditTest, WrongCommandLinesExitTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--audit"},
                                             {"--audit", "--update", "S"},
                                             {"--prune", "--audit", "S"},
                                             {"--verbose", "x"},
                                             {"--audit", "-r", "S"}}) {
    EXPECT_EQ(Run(args), 2) << args.front();
  }
}

TEST_F(AuditTest, UpdateAddsNewAndMovedFilesInTheListsFormAndKeepsTheRest) {
  // Lines of its own form the update keeps as they stand: tag lines with
  // CRLF ends, a comment and a missing file.
  const auto tag = [](const std::string& content, const std::string& name) {
    return "SHA256 (" + name +
           ") = " + oracle::Hex(oracle::Digest("SHA256", oracle::FromText(content))) + "\r\n";
  };
  tree.Rewrite("a", "alpha");
  tree.Rewrite("b", "beta");
  tree.Rewrite("c", "gamma");
  const std::string kept = "# made by hand\r\n" + tag("alpha", "a") + tag("beta", "b");
  tree.WriteList(kept + tag("gamma", "c") + tag("gone", "gone"));
  tree.Rewrite("b", "BETA");
  tree.Move("c", "sub/c");
  tree.Rewrite("z", "zeta");
  tree.Rewrite("m/y", "upsilon");

  EXPECT_EQ(Run({"--update", dir.Path("SHA256SUMS")}), 1);  // b changed, gone missing
  EXPECT_EQ(out.Take(), "b: CHANGED\nm/y: NEW\nc: MOVED to sub/c\nz: NEW\ngone: MISSING\n");
  const std::string updated =
      kept + tag("gone", "gone") + tag("upsilon", "m/y") + tag("gamma", "sub/c") + tag("zeta", "z");
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), updated);

  EXPECT_EQ(Run({"--update", "--prune", dir.Path("SHA256SUMS")}), 1);  // b still changed
  EXPECT_EQ(out.Take(), "b: CHANGED\ngone: MISSING\n");
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")),
            kept + tag("upsilon", "m/y") + tag("gamma", "sub/c") + tag("zeta", "z"));

  tree.Rewrite("b", "beta");
  EXPECT_EQ(Run({"--audit", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(out.Take(), "");
}

TEST_F(AuditTest, SeveralAlgorithmsPerFileAreAllCheckedAndAllWritten) {
  // BSD tag lines, MD5 then SHA1 per file, in a list whose name tells nothing.
  const auto lines = [](const std::string& content, const std::string& name) {
    const oracle::Bytes bytes = oracle::FromText(content);
    return "MD5 (" + name + ") = " + oracle::Hex(oracle::Digest("MD5", bytes)) + "\nSHA1 (" + name +
           ") = " + oracle::Hex(oracle::Digest("SHA1", bytes)) + "\n";
  };
  tree.Rewrite("a", "alpha");
  tree.Rewrite("b", "beta");
  const std::string list = lines("alpha", "a") + lines("beta", "b");
  jobtest::TempDir::WriteAt(dir.Path("list.txt"), oracle::FromText(list));
  tree.Move("b", "c");
  tree.Rewrite("d", "delta");
  EXPECT_EQ(Run({"--update", "--verbose", dir.Path("list.txt")}), 0);
  EXPECT_EQ(out.Take(), "a: OK\nb: MOVED to c\nd: NEW\n");
  EXPECT_EQ(ReadAll(dir.Path("list.txt")),
            lines("alpha", "a") + lines("beta", "c") + lines("delta", "d"));
}

// Lists of SM3 (as cksum writes them), of SHAKE256 at a length of its own
// and of SHA3-256 (named for it, with no tag): the update writes the new
// and moved files' lines as the list's own, which the tools that read such
// lists accept.
TEST_F(AuditTest, ListsOfTheNewerAlgorithmsAreUpdatedInTheirOwnForm) {
  const std::string hashlib =
      "python3 -c 'import hashlib, sys\n"
      "for f in sys.argv[2:]:\n"
      "  h = hashlib.new(sys.argv[1], open(f, \"rb\").read())\n"
      "  print(h.hexdigest() + \"  \" + f)' ";
  const struct {
    const char* list;
    std::string write;   // the list of a and b
    std::string theirs;  // the list of a, c and d as its tool writes it
    std::string check;   // a tool's check of the list, where one reads it
  } cases[] = {
      {"sums.txt", "cksum -a sm3 a b", "cksum -a sm3 a c d", "cksum -c --strict sums.txt"},
      {"shake.txt", Quoted(VERITOND_CLI_PATH) + " --tag --shake256 -l 96 a b",
       "for f in a c d; do openssl dgst -shake256 -xoflen 12 $f | "
       "sed 's/SHAKE-256(\\(.*\\))= /SHAKE256-96 (\\1) = /'; done",
       ""},
      {"SHA3-256SUMS", hashlib + "sha3_256 a b", hashlib + "sha3_256 a c d", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    tree.Rewrite("a", "alpha");
    tree.Rewrite("b", "beta");
    tree.Remove("c");
    tree.Remove("d");
    ASSERT_EQ(Shell(c.write + " > " + c.list, dir.Path("")).Status, 0);
    tree.Move("b", "c");
    tree.Rewrite("d", "delta");
    EXPECT_EQ(Run({"--update", "--verbose", dir.Path(c.list)}), 0);
    EXPECT_EQ(out.Take(), "a: OK\nb: MOVED to c\nd: NEW\n");
    EXPECT_EQ(ReadAll(dir.Path(c.list)), Shell(c.theirs, dir.Path("")).Out);
    if (!c.check.empty()) {
      EXPECT_EQ(Shell(c.check, dir.Path("")).Status, 0);
    }
    EXPECT_EQ(Run({"--audit", dir.Path(c.list)}), 0);
    EXPECT_EQ(out.Take(), "");
    tree.Remove(c.list);
  }
}

// A BLAKE2b list of another length than the default, as b2sum -l and cksum
// -l write them: its new lines keep the list's length, and the real tools
// read the list updated.
TEST_F(AuditTest, UpdateKeepsTheLengthOfABlake2List) {
  for (const char* tool : {"b2sum -l 256", "cksum -a blake2b -l 136"}) {
    SCOPED_TRACE(tool);
    tree.Rewrite("a", "alpha");
    tree.Rewrite("b", "beta");
    ASSERT_EQ(Shell(std::string(tool) + " a b > B2SUMS", dir.Path("")).Status, 0);
    tree.Rewrite("a", "ALPHA");
    tree.Move("b", "c");
    tree.Rewrite("d", "delta");
    EXPECT_EQ(Run({"--update", dir.Path("B2SUMS")}), 1);  // a changed
    EXPECT_EQ(out.Take(), "a: CHANGED\nb: MOVED to c\nd: NEW\n");
    const clitest::ShellResult listed = Shell(std::string(tool) + " a c d", dir.Path(""));
    const std::string first = listed.Out.substr(0, listed.Out.find('\n') + 1);
    EXPECT_EQ(ReadAll(dir.Path("B2SUMS")).substr(first.size()), listed.Out.substr(first.size()));
    tree.Rewrite("a", "alpha");
    EXPECT_EQ(Shell(std::string(tool) + " -c --strict B2SUMS", dir.Path("")).Status, 0);
    tree.Remove("c");
    tree.Remove("d");
  }
}

TEST_F(AuditTest, UpdateOfAnEmptyListTakesTheAlgorithmFromItsNameAndEscapesNames) {
  tree.WriteList("");
  tree.Rewrite("b", "beta");
  tree.Rewrite("a\nb", "alpha");
  EXPECT_EQ(Run({"--update", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), Sha256Line("alpha", "a\nb") + Sha256Line("beta", "b"));
  EXPECT_EQ(Shell("sha256sum --quiet -c SHA256SUMS", dir.Path("")).Status, 0);
}

TEST_F(AuditTest, UpdateLeavesAListUnchangedWhenNothingIsToAdd) {
  tree.MakeListed({{"a", "alpha"}});
  const fs::file_time_type before = fs::last_write_time(dir.Path("SHA256SUMS"));
  EXPECT_EQ(Run({"--update", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(fs::last_write_time(dir.Path("SHA256SUMS")), before);
}

// What is left in the folder but the list itself: no temporary file.
std::string Leftovers(const std::string& folder) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".SHA256SUMS")) names += name + " ";
  }
  return names;
}

TEST_F(AuditTest, UpdateOnAFullDiskLeavesTheListAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  // The list fills most of a 256 KiB file system, so that its new copy
  // cannot be written beside it.
  const std::string script =
      "mkdir -p disk && { unshare -m true 2>/dev/null || exit 77; } && unshare -m sh -c '"
      "mount -t tmpfs -o size=256k tmpfs disk 2>/dev/null || exit 77; "
      "cd disk && yes \"# a comment that takes room\" | head -c 180000 > SHA256SUMS && "
      "printf x > new && cp SHA256SUMS ../before && " +
      std::string(VERITOND_CLI_PATH) +
      " --update SHA256SUMS >../out 2>../err; echo $?; cmp -s SHA256SUMS ../before && echo same; "
      "ls -A'";
  const clitest::ShellResult result = Shell(script, dir.Path(""));
  if (result.Status == 77) GTEST_SKIP() << "no tmpfs could be mounted here";
  EXPECT_EQ(result.Out, "1\nsame\nSHA256SUMS\nnew\n");
  EXPECT_THAT(ReadAll(dir.Path("err")),
              HasSubstr("cannot update SHA256SUMS, left as it was: No space left on device"));
}

TEST_F(AuditTest, UpdateStoppedByCtrlCLeavesTheListAsItWas) {
  tree.MakeListed({{"a", "alpha"}});
  const std::string before = ReadAll(dir.Path("SHA256SUMS"));
  dir.Write("small", oracle::FromText("s"));
  dir.WriteSparse("zbig", 64ull << 30);  // read after "small", far too large to finish
  const clitest::ProgramResult result =
      clitest::Run(clitest::ProgramRun({"--update", dir.Path("SHA256SUMS")})
                       .InterruptAfter(std::chrono::milliseconds(500)));
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.Status, 130);
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), before);
  EXPECT_EQ(Leftovers(dir.Path("")), "");
}

TEST_F(AuditTest, UpdateTakesANameListedTwiceAsOneFile) {
  tree.MakeListed({{"a", "alpha"}, {"a", "alpha"}});  // as sha256sum a a writes it
  const std::string before = ReadAll(dir.Path("SHA256SUMS"));
  tree.Rewrite("b", "beta");
  EXPECT_EQ(Run({"--update", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(out.Take(), "b: NEW\n");
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), before + Sha256Line("beta", "b"));
  EXPECT_THAT(err.Take(),
              HasSubstr("1 file listed: 1 OK, 0 changed, 0 missing, 1 new, 0 moved, "
                        "0 unreadable\nveritond-cli: WARNING: 1 line is a duplicate\n"));
}

// An update that could lose a line, or add one for a file the list names in
// a line it did not understand, leaves the list byte for byte as it was.
TEST_F(AuditTest, UpdateLeavesTheListAsItWasAfterAnyFailure) {
  const struct {
    const char* what;
    std::function<void(const Tree&)> change;
    std::vector<std::string> options;
    std::string why;
  } cases[] = {
      {"a new file that cannot be read",
       [](const Tree& t) { fs::create_symlink("/proc/self/mem", t.Dir.Path("c")); },
       {},
       "1 file could not be read"},
      {"a dangling link",
       [](const Tree& t) { fs::create_symlink("nowhere", t.Dir.Path("c")); },
       {},
       "1 file could not be read"},
      {"a listed file that cannot be read",
       [](const Tree& t) {
         t.Remove("a");
         fs::create_symlink("/proc/self/mem", t.Dir.Path("a"));
       },
       {"--prune"},
       "1 file could not be read"},
      {"a line not understood",
       [](const Tree& t) { t.WriteList(Sha256Line("alpha", "a") + "SHA256 (b) = 12\n"); },
       {},
       "1 line is improperly formatted"},
      {"a list of NUL-ended lines read without -z",
       [](const Tree& t) { t.WriteList(ZeroLine("alpha", "a")); },
       {},
       "1 line is improperly formatted (lines that end in NUL are read with -z)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir.Path(""))) fs::remove_all(entry.path());
    tree.MakeListed({{"a", "alpha"}});
    tree.Rewrite("new", "n");
    c.change(tree);
    const std::string before = ReadAll(dir.Path("SHA256SUMS"));
    std::vector<std::string> args = {"--update", dir.Path("SHA256SUMS")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Run(args), 1);
    EXPECT_THAT(err.Take(), HasSubstr("SHA256SUMS, left as it was: " + c.why + "\n"));
    EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), before);
    out.Take();
  }
}

TEST_F(AuditTest, UpdateOfANulEndedListWritesNulEndedLines) {
  tree.MakeListed({{"a", "alpha"}});
  tree.WriteList(ZeroLine("alpha", "a"));
  tree.Rewrite("line\nfeed", "lf");
  EXPECT_EQ(Run({"-z", "--update", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), ZeroLine("alpha", "a") + ZeroLine("lf", "line\nfeed"));
  EXPECT_EQ(Run({"-z", "--audit", dir.Path("SHA256SUMS")}), 0);
}

TEST_F(AuditTest, UpdateThroughALinkRewritesTheFileItLeadsToWithItsModeAndOwner) {
  tree.Rewrite("a", "alpha");
  tree.Rewrite("b", "beta");
  jobtest::TempDir::WriteAt(dir.Path("lists/photos"), oracle::FromText(Sha256Line("alpha", "a")));
  fs::create_symlink("lists/photos", dir.Path("SHA256SUMS"));
  ASSERT_EQ(::chmod(dir.Path("lists/photos").c_str(), 0640), 0);
  // Another owner is ours to keep only as root.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir.Path("lists/photos").c_str(), 65534, 65534), 0);
  }
  EXPECT_EQ(Run({"--update", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(out.Take(), "b: NEW\n");
  EXPECT_TRUE(fs::is_symlink(dir.Path("SHA256SUMS")));
  EXPECT_EQ(ReadAll(dir.Path("lists/photos")), Sha256Line("alpha", "a") + Sha256Line("beta", "b"));
  struct stat status {};
  ASSERT_EQ(::stat(dir.Path("lists/photos").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(status.st_uid, 65534u);
  }
}

TEST_F(AuditTest, ATemporaryFileAKilledUpdateLeftIsRemovedAndNeverTakenIn) {
  tree.MakeListed({{"a", "alpha"}});
  tree.Rewrite(".SHA256SUMS.update-Ab12Cd", "half written");
  tree.Rewrite("sub/.MD5SUMS.update-Xy34Zw", "another list's, maybe being written");
  tree.Rewrite("n", "new");
  EXPECT_EQ(Run({"--update", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(out.Take(), "n: NEW\n");
  EXPECT_THAT(err.Take(), HasSubstr(".SHA256SUMS.update-Ab12Cd, left by an update that did not "
                                    "finish\n"));
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), Sha256Line("alpha", "a") + Sha256Line("new", "n"));
  EXPECT_FALSE(fs::exists(dir.Path(".SHA256SUMS.update-Ab12Cd")));
  EXPECT_TRUE(fs::exists(dir.Path("sub/.MD5SUMS.update-Xy34Zw")));
}

// Two updates of one list at once, each taking in a folder of its own: the
// second waits for the first, then reads what it wrote.
TEST_F(AuditTest, UpdatesAtOnceLoseNoLine) {
  std::string expected = Sha256Line("x", "x");
  for (int i = 0; i < 100; ++i) {
    for (const std::string folder : {"A", "B"}) {
      const std::string name = folder + "/" + std::to_string(i);
      tree.Rewrite(name, name);
    }
  }
  const std::string cli = Quoted(VERITOND_CLI_PATH);
  const std::string bothAtOnce = "( { " + cli +
                                 " --update SHA256SUMS A >/dev/null 2>&1; echo A$?; } & { " + cli +
                                 " --update SHA256SUMS B >/dev/null 2>&1; echo B$?; } & wait )";
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    tree.Rewrite("x", "x");
    tree.WriteList(Sha256Line("x", "x"));
    const clitest::ShellResult both = Shell(bothAtOnce, dir.Path(""));
    EXPECT_THAT(both.Out, HasSubstr("A0"));
    EXPECT_THAT(both.Out, HasSubstr("B0"));
    EXPECT_EQ(Run({"--audit", dir.Path("SHA256SUMS")}), 0);
    EXPECT_THAT(err.Take(), HasSubstr("201 files listed: 201 OK"));
  }
}

// SIGKILL or a stopping signal, from the first moment to past the rename:
// the list is whole after each, the one before or the one after, and a
// stopped run exits so only when it left the list as it was.
TEST_F(AuditTest, AnUpdateKilledOrStoppedAtAnyMomentLeavesTheListWhole) {
  tree.MakeListed({{"a", "alpha"}});
  const std::string before = ReadAll(dir.Path("SHA256SUMS"));
  std::string after = before;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "f/" + std::to_string(10000 + i);
    tree.Rewrite(name, name);
    after += Sha256Line(name, name);
  }
  const std::string cli = Quoted(VERITOND_CLI_PATH);
  const char* signals[] = {"KILL", "INT", "TERM", "HUP"};
  // From the first milliseconds to past the rename, in steps finer than
  // the time the writing takes.
  for (int round = 0; round < 24; ++round) {
    const std::string signal = signals[round % 4];
    std::string command = "timeout --preserve-status -s " + signal;
    const int milliseconds = 1 + round * 3 / 2;
    command += " " + std::to_string(milliseconds / 1000.0) + " ";
    command += cli + " --update SHA256SUMS >/dev/null 2>&1; echo $?";
    SCOPED_TRACE(command);
    tree.WriteList(before);
    const clitest::ShellResult run = Shell(command, dir.Path(""));
    const int status = std::stoi(run.Out);
    const std::string now = ReadAll(dir.Path("SHA256SUMS"));
    EXPECT_TRUE(now == before || now == after) << "status " << status;
    // SIGKILL may land after the rename; the others are handled.
    if (status > 128 && signal != "KILL") {
      EXPECT_EQ(now, before) << "status " << status;
    }
  }
  // What a killed run left is taken away, never in.
  tree.WriteList(before);
  EXPECT_EQ(Run({"--update", "--status", dir.Path("SHA256SUMS")}), 0);
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")), after);
  EXPECT_EQ(Leftovers(dir.Path("")), "");
}

// The documented workflow: a list made with -r in the tree it lists, then
// audited and updated with their reports written into the tree too.
TEST_F(AuditTest, TheFileStandardOutputWritesIsNeverReadAsInput) {
  tree.Rewrite("a", "alpha");
  tree.Rewrite("sub/b", "beta");
  const std::string cli = Quoted(VERITOND_CLI_PATH);
  EXPECT_EQ(Shell(cli + " --sha256 -r . > SHA256SUMS && sha256sum --strict --quiet -c SHA256SUMS",
                  dir.Path(""))
                .Status,
            0);
  EXPECT_EQ(ReadAll(dir.Path("SHA256SUMS")),
            Sha256Line("alpha", "./a") + Sha256Line("beta", "./sub/b"));
  EXPECT_EQ(Shell(cli + " --audit SHA256SUMS > report 2>&1", dir.Path("")).Status, 0);
  tree.Rewrite("c", "gamma");
  EXPECT_EQ(Shell(cli + " --update SHA256SUMS > sub/log 2>&1", dir.Path("")).Status, 0);
  EXPECT_EQ(ReadAll(dir.Path("sub/log")),
            "veritond-cli: 2 files listed: 2 OK, 0 changed, 0 missing, 2 new, 0 moved, "
            "0 unreadable\nc: NEW\nreport: NEW\n");
}

}  // namespace
