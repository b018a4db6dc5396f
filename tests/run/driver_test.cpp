#include "run/driver.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/console.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/recording_console.hpp"

namespace {

std::set<std::string> FilesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

// A file of `lines` observation lines ended by bare line feeds.
std::string NumberedLines(long lines) {
  std::string bytes;
  for (long i = 1; i <= lines; ++i)
    bytes += std::to_string(1000 + i) + " 0 " + std::to_string(i) + "\n";
  return bytes;
}

const std::string kThreeLines = "1998.5 10 0.5\n1999.5 20 0.6\n2000.5 30 0.7\n\n  \n";
const std::string kThreeLinesNormalised = "1998.5 10 0.5\r\n1999.5 20 0.6\r\n2000.5 30 0.7\r\n";
const std::string kFourLines = kThreeLines.substr(0, 42) + "2001.5 40 0.8\n";

TEST(WholeRun, ThreeObservationsGiveTwoEmptyLines) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), kThreeLines);
  WriteFileBytes(dir.File("output.txt"), "an old report\n");
  // No weights are read for three observations: a table without its
  // companion does not matter.
  WriteFileBytes(dir.File("vesa3.res"), "allmal 1 0 0.0 0.5\n");
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "input.txt holds 3 measures; an orbit needs at least 4, so output.txt holds "
                   "no orbit\n");
  EXPECT_EQ(r.out, "");  // the console is not a screen: nothing to clear
  EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), "\n\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kThreeLinesNormalised);
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt", "output.txt", "vesa3.res"}));
}

TEST(WholeRun, EmptyInputGivesTwoEmptyLines) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), "no measures yet\n");
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "input.txt holds 0 measures; an orbit needs at least 4, so output.txt holds "
                   "no orbit\n");
  EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), "\n\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), "");
}

// A report from the heading to the table of excluded observations, and the
// two empty lines after it.
void ExpectCompleteReport(const std::string& report) {
  EXPECT_EQ(report.substr(0, 5), " \nt0 ") << report;
  EXPECT_NE(report.find("\nexcluded:\n"), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.size() - 3), "\n\n\n") << report;
}

TEST(WholeRun, FourObservationsReadTheWeights) {
  TempDir dir;
  ASSERT_EQ(kFourLines, "1998.5 10 0.5\n1999.5 20 0.6\n2000.5 30 0.7\n2001.5 40 0.8\n");
  WriteFileBytes(dir.File("input.txt"), kFourLines);
  WriteFileBytes(dir.File("vesa3.res"), "allmal 1 0 0.0 0.5\n");
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "Runtime error 2: file not found: ref10.res (it must exist when vesa3.res "
                   "does)\n");

  WriteFileBytes(dir.File("ref10.res"), "\n");
  const ProgramResult complete = RunOrbit(dir.path());
  EXPECT_EQ(complete.exitStatus, 0) << complete.err;
  ExpectCompleteReport(ReadFileBytes(dir.File("output.txt")));
}

TEST(WholeRun, WindowsAndOldMacLineEndsJustWork) {
  for (const char* end : {"\r\n", "\r"}) {
    TempDir dir;
    const std::string e = end;
    const std::string lines = "1998.5 10 0.5" + e + "1999.5 20 0.6" + e + "2000.5 30 0.7" + e +
                              "2001.5 40 0.8" + e + "2002.5 50 0.9" + e;
    WriteFileBytes(dir.File("input.txt"), lines);
    const ProgramResult r = RunOrbit(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    ExpectCompleteReport(ReadFileBytes(dir.File("output.txt")));
    // The last line end becomes a carriage return and line feed.
    EXPECT_EQ(ReadFileBytes(dir.File("input.txt")),
              lines.substr(0, lines.size() - e.size()) + "\r\n");
  }
}

TEST(WholeRun, MissingInputCreatesNothing) {
  TempDir dir;
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "Runtime error 2: file not found: input.txt (opening for reading: No such "
                   "file or directory)\n");
  EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(WholeRun, BadTokenNamesTokenFileAndLine) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), "1998.5 10 0.5\n19x8.5 20 0.6\n2000.5 30 0.7\n");
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 106);
  EXPECT_EQ(r.err, "Runtime error 106: invalid numeric format: \"19x8.5\" in input.txt, line 2\n");
  // Normalised before reading; nothing lost.
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")),
            "1998.5 10 0.5\r\n19x8.5 20 0.6\r\n2000.5 30 0.7\r\n");
}

TEST(WholeRun, ByteOrderMarkIsNamed) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), "\xEF\xBB\xBF" + kThreeLines);
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 106);
  EXPECT_EQ(r.err, "Runtime error 106: invalid numeric format: input.txt starts with a UTF-8 "
                   "byte-order mark (bytes EF BB BF); save it as plain text without one\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), "\xEF\xBB\xBF" + kThreeLinesNormalised);
}

TEST(WholeRun, BinaryFileStopsWithItsBytesShown) {
  TempDir dir;
  static const char kBytes[] = "\x7f" "ELF\x02\x01\x00\x00" "4\n\xff\xfe" "2\x00\x00";
  const std::string bytes(kBytes, sizeof kBytes - 1);
  WriteFileBytes(dir.File("input.txt"), bytes);
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 106);
  // The first token is everything up to the NUL (code 0 separates tokens);
  // DEL (127) is shown escaped like the other bytes outside printable ASCII.
  EXPECT_EQ(r.err,
            "Runtime error 106: invalid numeric format: \"\\x7FELF\" in input.txt, line 1\n");
  // Cut after the digit 2 (the NULs after it are blanks), a line end after
  // it, a CR put before the bare LF.
  static const char kNormalised[] = "\x7f" "ELF\x02\x01\x00\x00" "4\r\n\xff\xfe" "2\r\n";
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")),
            std::string(kNormalised, sizeof kNormalised - 1));
}

// The permission bits decide, so this holds when the tests run as the
// superuser too.
TEST(WholeRun, ReadOnlyInputIsLeftAlone) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), kThreeLines);
  ASSERT_EQ(chmod(dir.File("input.txt").c_str(), 0444), 0);
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "Runtime error 5: file access denied: input.txt is read-only; it is "
                   "rewritten in place and must be writable\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kThreeLines);
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt"}));
}

// What an unwritable directory does to the first temporary, shown in a way
// that also stops the superuser: a directory in the place of the cut copy.
TEST(WholeRun, CutCopyThatCannotBeMadeLeavesInputAlone) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), kThreeLines);
  ASSERT_EQ(mkdir(dir.File("input.qvk").c_str(), 0755), 0);
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "Runtime error 5: file access denied: input.qvk (creating: Is a directory)\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kThreeLines);
  EXPECT_FALSE(FileExists(dir.File("output.txt")));
}

TEST(WholeRun, UnwritableDirectoryLeavesInputAlone) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), kThreeLines);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  if (access(dir.path().c_str(), W_OK) == 0) {
    chmod(dir.path().c_str(), 0755);
    GTEST_SKIP() << "this process may write into a directory without write permission";
  }
  const ProgramResult r = RunOrbit(dir.path());
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "Runtime error 5: file access denied: input.qvk (creating: Permission "
                   "denied)\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kThreeLines);
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt"}));
}

TEST(WholeRun, TooManyObservationLinesStateTheLimit) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), NumberedLines(24951));
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 201);
  EXPECT_EQ(r.err, "Runtime error 201: range check error: input.txt holds more than 24950 "
                   "observations (observation 24951 starts on line 24951); at most 24950 can "
                   "be thinned to 499\n");
}

constexpr const char* kOldReport = "the report of an earlier run\n";

std::string ExampleInput(const std::string& name) {
  return ReadFileBytes(SourceDir() + "/examples/" + name + "/input.txt");
}

// Waits until `path` exists; false after 60 seconds.
bool AppearsWithin60Seconds(const std::string& path) {
  for (int i = 0; i < 6000; ++i) {
    if (FileExists(path)) return true;
    usleep(10000);
  }
  return false;
}

// The report replaces output.txt only when the run completes: every other way
// a run ends leaves the earlier report as it was and no temporary behind.
TEST(WholeRun, AStoppedRunKeepsTheEarlierReport) {
  struct Case {
    const char* what;
    std::string input;
    std::optional<std::string> keys;
    int status;
  };
  const Case cases[] = {
      {"a token that is not a number", kThreeLines + "19x8.5 20 0.6\n", std::nullopt, 106},
      {"too many lines", NumberedLines(24951), std::nullopt, 201},
      {"a weight table in error", kFourLines, std::nullopt, 2},  // vesa3.res without ref10.res
      {"the key a", kFourLines, std::string("a"), 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), c.input);
    WriteFileBytes(dir.File("output.txt"), kOldReport);
    if (c.status == 2) WriteFileBytes(dir.File("vesa3.res"), "allmal 1 0 0.0 0.5\n");
    const ProgramResult r = RunOrbit(dir.path(), c.keys);
    EXPECT_EQ(r.exitStatus, c.status) << c.what << ": " << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), kOldReport) << c.what;
    EXPECT_FALSE(FileExists(dir.File("output.txt.partial"))) << c.what;
  }
}

TEST(WholeRun, ASignalKeepsTheEarlierReportAndRemovesTheTemporaries) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), ExampleInput("synthetic-noisy"));
    WriteFileBytes(dir.File("output.txt"), kOldReport);
    // Held at its first console line (a full standard output), the run is
    // still going when the signal comes, however fast it would be.
    ChildProcess run(ORBIT_EXECUTABLE, {}, dir.path(), std::nullopt, {}, ChildOutput::kHeldFull);
    // The temporary is made once input.txt is normalised, before the search.
    ASSERT_TRUE(AppearsWithin60Seconds(dir.File("output.txt.partial")));
    kill(run.pid(), signal);
    const ProgramResult r = run.Wait(60);
    EXPECT_EQ(r.signal, signal) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), kOldReport) << signal;
    EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt", "output.txt"})) << signal;
  }
}

// As for input.txt, the permission bits decide, for the superuser too; and a
// rename would ignore them, so the run checks before it touches anything.
TEST(WholeRun, AReadOnlyReportStopsTheRunBeforeAnythingIsTouched) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), kFourLines);
  WriteFileBytes(dir.File("output.txt"), kOldReport);
  ASSERT_EQ(chmod(dir.File("output.txt").c_str(), 0444), 0);
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "Runtime error 5: file access denied: output.txt is read-only; the report "
                   "replaces it and it must be writable\n");
  EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), kOldReport);
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kFourLines);  // not even normalised
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt", "output.txt"}));

  TempDir other;
  WriteFileBytes(other.File("input.txt"), kFourLines);
  ASSERT_EQ(mkdir(other.File("output.txt").c_str(), 0755), 0);
  const ProgramResult directory = RunOrbit(other.path());
  EXPECT_EQ(directory.exitStatus, 5);
  EXPECT_EQ(directory.err, "Runtime error 5: file access denied: output.txt is a directory, not "
                           "a regular file; the report replaces it and it must be writable\n");
  EXPECT_EQ(ReadFileBytes(other.File("input.txt")), kFourLines);
}

// Links stay links: the files they name are normalised and replaced, with
// the temporaries beside them.
TEST(WholeRun, LinkedInputAndReportStayLinks) {
  TempDir dir;
  TempDir data;
  ASSERT_EQ(mkdir(dir.File("pair").c_str(), 0755), 0);
  WriteFileBytes(data.File("gj765.2.dat"), kFourLines);
  WriteFileBytes(data.File("report.txt"), kOldReport);
  ASSERT_EQ(symlink(data.File("gj765.2.dat").c_str(), dir.File("pair/input.txt").c_str()), 0);
  ASSERT_EQ(symlink(data.File("report.txt").c_str(), dir.File("pair/output.txt").c_str()), 0);
  const ProgramResult r = RunOrbit(dir.File("pair"));
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  for (const char* name : {"pair/input.txt", "pair/output.txt"}) {
    struct stat status {};
    ASSERT_EQ(lstat(dir.File(name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << name;
  }
  EXPECT_EQ(ReadFileBytes(data.File("gj765.2.dat")),
            "1998.5 10 0.5\r\n1999.5 20 0.6\r\n2000.5 30 0.7\r\n2001.5 40 0.8\r\n");
  ExpectCompleteReport(ReadFileBytes(data.File("report.txt")));
  EXPECT_EQ(FilesIn(data.path()), (std::set<std::string>{"gj765.2.dat", "report.txt"}));
  EXPECT_EQ(FilesIn(dir.File("pair")), (std::set<std::string>{"input.txt", "output.txt"}));
}

// Prepares a pair in a directory of its own (the weight tables are looked
// for in the current directory) with a recording console.
class PreparePairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    run.observations = std::make_unique<ObservationSet>();
    run.work = std::make_unique<WorkAreas>();
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }
  bool Prepare(const std::string& bytes) {
    WriteFileBytes("input.txt", bytes);
    ConsoleScope scope(console);
    return PreparePair(run, "input.txt");
  }

  TempDir dir;
  RunState run;
  RecordingConsole console{true};

 private:
  char previous_[4096];
};

TEST_F(PreparePairTest, ThreeObservationsAreNotWeighted) {
  run.observations->obsWeight.Fill(7);
  EXPECT_FALSE(Prepare(kThreeLinesNormalised));
  EXPECT_EQ(console.clears, 1);
  EXPECT_EQ(run.observations->obsCount, 3);
  EXPECT_EQ(run.observations->epochOrigin, 1999.5L);  // (1998.5 + 1999.5 + 2000.5) / 3
  EXPECT_EQ(run.observations->obsWeight[1], 7);
}

TEST_F(PreparePairTest, FourObservationsAreWeighted) {
  run.observations->obsWeight.Fill(7);
  EXPECT_TRUE(Prepare(kThreeLinesNormalised + "2001.5 40 0.8\r\n"));
  EXPECT_EQ(run.observations->obsCount, 4);
  EXPECT_EQ(run.motion.parallax, 1);
  for (long i = 1; i <= 4; ++i) EXPECT_EQ(run.observations->obsWeight[i], 1) << i;
}

TEST_F(PreparePairTest, ThinsOnlyBeyond499) {
  // Lines as the normaliser leaves them (CR LF), separation i on line i.
  auto normalised = [](long lines) {
    std::string bytes = NumberedLines(lines);
    std::string out;
    for (char c : bytes.substr(0, bytes.size() - 1)) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  };
  EXPECT_TRUE(Prepare(normalised(499)));
  ASSERT_EQ(run.observations->obsCount, 499);
  EXPECT_EQ(run.observations->obsRho[499], 499);
  // Mean of 1000 + i over 499 lines: 1250, exact.
  EXPECT_EQ(run.observations->epochOrigin, 1250);

  EXPECT_TRUE(Prepare(normalised(500)));
  ASSERT_EQ(run.observations->obsCount, 167);
  EXPECT_EQ(run.observations->obsRho[1], 2);    // middle line of 1, 2, 3
  EXPECT_EQ(run.observations->obsRho[167], 499);  // first of the last pair
  // Origin and epochs from the representatives (see the thinning tests).
  EXPECT_EQ(run.observations->epochOrigin, 208916.0L / 167);
  EXPECT_EQ(run.observations->obsEpoch[1], 1002 - 208916.0L / 167);
  for (long i = 1; i <= 167; ++i) EXPECT_EQ(run.observations->obsWeight[i], 1) << i;
}

}  // namespace
